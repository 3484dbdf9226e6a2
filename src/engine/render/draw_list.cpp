/*
 * Gathers draws into passes, and within a pass into batches that share one state. Vertices are
 * moved by their transform and tinted on the way in, and all passes share the same vertex, channel
 * and index arrays. A draw joins the last batch only if its state is equal, so the order of
 * drawing is kept.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/base/error.h"

namespace Engine {
namespace {

void CheckGeometry(const Draw& draw) {
  // Looking up the largest index covers all of them. An empty list has no largest, which is why
  // `Add` returns before this for one.
  At(draw.vertices, std::ranges::max(draw.triangles));
  if (draw.triangles.size() % 3 != 0) {
    throw Error(ErrorKind::Argument, "a triangle needs three indices");
  }
  if (!draw.channels.empty() && draw.channels.size() != draw.vertices.size()) {
    throw Error(ErrorKind::Argument, "there must be channels for every vertex or for none");
  }
}

bool HasArea(const Rect& rect) { return rect.width > 0 && rect.height > 0; }

Rect PixelsUnder(const Rect& clip, const Mat4& toTarget, Vec2 targetSize) {
  const Bounds box = Bounds{Vec3(clip.Min(), 0), Vec3(clip.Max(), 0)}.Transformed(toTarget);
  const auto toPixels = [targetSize](Vec2 point) {
    // Clamping comes first, so a clip that reaches outside ends at the target's edge. On a width
    // of 800, -1.5 gives 0 and 0.5 gives 600.
    return glm::round(glm::clamp(point * 0.5F + 0.5F, 0.0F, 1.0F) * targetSize);
  };
  return HasArea(clip) ? Rect::FromMinMax(toPixels(box.min), toPixels(box.max)) : Rect{};
}

}  // namespace

// Property blocks are compared by content when their pointers differ, so equal blocks can still
// share a batch.
bool DrawState::operator==(const DrawState& other) const {
  return material == other.material && texture == other.texture && scissor == other.scissor &&
         stencil == other.stencil && hasChannels == other.hasChannels &&
         (properties == other.properties ||
          (properties && other.properties && *properties == *other.properties));
}

void DrawList::Clear() {
  passes_.clear();
  vertices_.clear();
  channels_.clear();
  indices_.clear();
}

void DrawList::BeginPass(Pass pass) {
  passes_.push_back(std::move(pass));
  stencil_ = StencilUse::None;
}

bool DrawList::IsVisible(const Bounds& worldBounds) const {
  return worldBounds.Transformed(CurrentPass().viewProjection).Overlaps2D({Vec3(-1), Vec3(1)});
}

void DrawList::Add(const Draw& draw) {
  if (draw.triangles.empty()) return;
  CheckGeometry(draw);
  const DrawState state = StateOf(draw);
  // Nothing could show through an empty scissor, so the draw is dropped before it begins a batch.
  if (state.scissor && !HasArea(*state.scissor)) return;

  // There is a last pass here, because `StateOf` throws when none has begun.
  std::vector<Batch>& batches = passes_.back().batches;
  // A batch clears the stencil only once, so every draw that asks for that begins its own.
  if (batches.empty() || batches.back().state != state || stencil_ == StencilUse::ClearAndMark) {
    // The first index must be taken before `AppendGeometry` adds this draw's indices.
    batches.push_back({.state = state, .firstIndex = indices_.size()});
  }
  batches.back().indexCount += draw.triangles.size();
  AppendGeometry(draw);
}

std::size_t DrawList::BatchCount() const {
  std::size_t count = 0;
  for (const Pass& pass : passes_) count += pass.batches.size();
  return count;
}

const Pass& DrawList::CurrentPass() const {
  if (passes_.empty()) throw Error(ErrorKind::InvalidOperation, "no pass has begun");
  return passes_.back();
}

DrawState DrawList::StateOf(const Draw& draw) const {
  const Pass& pass = CurrentPass();
  DrawState state{
      .material = draw.material ? draw.material : Material::Default().get(),
      .texture = draw.texture,
      .properties = draw.properties && !draw.properties->IsEmpty() ? draw.properties : nullptr,
      .stencil = stencil_,
      .hasChannels = !draw.channels.empty()};
  if (draw.clip) {
    state.scissor = PixelsUnder(*draw.clip, pass.viewProjection, pass.size);
  }
  return state;
}

void DrawList::AppendGeometry(const Draw& draw) {
  const auto first = static_cast<VertexIndex>(vertices_.size());
  // Indices count from the draw's own vertices, so they are shifted: after 4 stored vertices,
  // index 2 becomes 6.
  for (const VertexIndex index : draw.triangles) indices_.push_back(first + index);
  for (const Vertex& vertex : draw.vertices) {
    vertices_.push_back(
        {TransformPoint(draw.transform, vertex.position), vertex.uv, vertex.color * draw.tint});
  }
  if (draw.channels.empty()) return;
  // Draws without channels add none, so the array may lag behind the vertices. Filling it up to
  // `first` keeps channel i with vertex i.
  channels_.resize(first);
  channels_.insert(channels_.end(), draw.channels.begin(), draw.channels.end());
}

}  // namespace Engine
