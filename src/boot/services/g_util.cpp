/*
 * Stateless helpers for digests, scene paths, streaming assets, sprite bounds, animation and
 * rotation. The two hierarchy queries share one walk up the parents, so path and depth agree, and
 * reading lines builds on reading the whole text.
 */
#include "boot/services/g_util.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/animation/animator.h"
#include "engine/base/digest.h"
#include "engine/base/text.h"
#include "engine/content/streaming_assets.h"
#include "engine/host/host.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/tasks/waits.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

// Walks from the object up to the root, then reverses. Leaf, Mid, Root becomes the path
// "Root/Mid/Leaf" with depth 3, and a null transform gives "" and 0.
std::vector<std::string> ActiveNamesDownTo(const Ref<Transform>& t) {
  std::vector<std::string> names;
  for (Ref<SceneObject> object = t ? &t->Owner() : nullptr; object; object = object->Parent()) {
    if (object->ActiveInHierarchy()) names.push_back(object->name);
  }
  std::ranges::reverse(names);
  return names;
}

}  // namespace

std::string GUtil::CalcFileMD5(const Path& path) {
  // The overload with an error code does not throw, so a path that cannot be examined gives "" as
  // a missing file or a folder does.
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? Digest::OfFile(Digest::Kind::Md5, path)
                                                         : "";
}

std::string GUtil::CalcMd5(std::string_view bytes) { return Digest::Of(Digest::Kind::Md5, bytes); }

std::string GUtil::ToHex(std::string_view bytes) { return Engine::ToHex(bytes); }

std::string GUtil::GetHierarchyPath(const Ref<Transform>& t) {
  return Join(ActiveNamesDownTo(t), "/");
}

int GUtil::GetHierarchyDepth(const Ref<Transform>& t) {
  return static_cast<int>(ActiveNamesDownTo(t).size());
}

bool GUtil::RunningAndroidPhone() { return TheHost().platform == Platform::Android; }

Task<std::vector<std::string>> GUtil::ReadStreamingAssetAllLines(std::string file) {
  co_return SplitLines(co_await ReadStreamingAssetAllText(std::move(file)));
}

Task<std::string> GUtil::ReadStreamingAssetAllText(std::string file) {
  // concat adds no separator of its own, so the slash is supplied here.
  co_return DecodeText(RequestStreamingAsset(TheHost().StreamingAssetsFolder().concat("/" + file)));
}

Rect GUtil::GetVisibleRect(const Sprite& sprite) {
  constexpr float kVisibleAlpha = 0.1F;
  const Image& pixels = Require(sprite.GetTexture(), "the sprite's texture").Pixels();
  const Rect block = sprite.TextureRect();
  // The sprite may cover only part of its texture. The loop counts from this corner, so min and
  // max are relative to the sprite's block.
  const Vec2i corner(FloorToInt(block.x), FloorToInt(block.y));
  const Vec2i size(FloorToInt(block.width), FloorToInt(block.height));

  // Starts beyond the last pixel, so that the first visible one lowers it on both axes.
  Vec2i min = size;
  Vec2i max;
  for (Vec2i at; at.y < size.y; ++at.y) {
    for (at.x = 0; at.x < size.x; ++at.x) {
      if (pixels.At(corner.x + at.x, corner.y + at.y).ToColor().a <= kVisibleAlpha) continue;
      min = glm::min(min, at);
      max = glm::max(max, at);
    }
  }

  const float ppu = sprite.PixelsPerUnit();
  // Halving the sum of min and max gives the middle. With columns 2 to 10 at 4 pixels per unit,
  // the last term is 12 / 8 = 1.5 and the width below is 8 / 4 = 2.
  const Vec2 place =
      sprite.Pivot() / ppu - Vec2(sprite.LocalBounds().Size()) + Vec2(min + max) / (2 * ppu);
  const Vec2 extent = Vec2(max - min) / ppu;
  return {place.x, place.y, extent.x, extent.y};
}

Task<> GUtil::PlayAnimationOnce(Ref<Animator> animator, std::string aname, int layer,
                                CancellationToken ct) {
  animator->SetEnabled(true);
  if (!aname.empty()) animator->Play(Animator::Hash(aname), layer);
  // The state's length is read a frame after Play, to give the animator time to enter the state.
  co_await NextFrame(ct);
  co_await Delay(animator->CurrentState(layer).Milliseconds(), Clock::Game, ct);
  animator->SetEnabled(false);
}

// Rotates the offset from the centre and leaves its z alone. The point (2, 1, 0) about (1, 1, 0)
// by 90 degrees has the offset (1, 0), which turns to (0, 1) and gives (1, 2, 0).
Vec3 GUtil::RotatePointAroundCenter(Vec3 point, Vec3 center, float angle) {
  const Vec3 arm = point - center;
  const float cosine = std::cos(glm::radians(angle));
  const float sine = std::sin(glm::radians(angle));
  return center + Vec3(arm.x * cosine - arm.y * sine, arm.x * sine + arm.y * cosine, arm.z);
}

}  // namespace Quarn::GameFramework
