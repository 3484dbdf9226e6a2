/*
 * Draws a nine-sliced sprite cut off at a fill amount, and answers layout and pointer queries for
 * it. The setters mark the graphic dirty only when a value changes, and `PopulateMesh` builds the
 * quads anew from the fields. Drawing and hit testing cut with the same helper, so they agree on
 * where the fill ends. An enabled image whose sprite has no texture yet waits in a process-wide
 * list until an atlas that can serve it is registered.
 */
#include "ui/widgets/sliced_filled_image.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "boot/services/log.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/nine_slice.h"
#include "engine/content/fields.h"
#include "engine/render/sprite_atlas.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

constexpr float kLeastFill = 0.001F;
constexpr float kLeastMultiplier = 0.01F;

// These pointers own nothing, so an image has to leave the list in `OnDisable` before it is
// destroyed. `m_Tracked` tells whether an image is in it.
std::vector<SlicedFilledImage*> waitingForAtlas;

Axis AxisOf(FillDirection direction) {
  return direction == FillDirection::Right || direction == FillDirection::Left ? Horizontal
                                                                               : Vertical;
}

bool IsBackwards(FillDirection direction) {
  return direction == FillDirection::Left || direction == FillDirection::Down;
}

/// The share of `rect` at which a fill begins; all of it for a share of 1 or more.
Rect FilledPart(Rect rect, FillDirection direction, float share) {
  if (share >= 1) return rect;
  const Axis axis = AxisOf(direction);
  Vec2 min = rect.Min();
  Vec2 max = rect.Max();
  if (IsBackwards(direction)) {
    // A backward fill grows from the far edge: a share of 0.25 of a span from 0 to 100 keeps 75 to
    // 100.
    min[axis] = max[axis] - rect.Size()[axis] * share;
  } else {
    max[axis] = min[axis] + rect.Size()[axis] * share;
  }
  return Rect::FromMinMax(min, max);
}

/// How far the fill of `whole` has come when it reaches `slice`, and when it leaves it.
std::pair<float, float> FillRangeOf(Rect slice, Rect whole, FillDirection direction) {
  const Axis axis = AxisOf(direction);
  // The length of 1 avoids a division by zero when the rectangle has no extent.
  const float length = whole.Size()[axis] > 0 ? whole.Size()[axis] : 1;
  const float from = (slice.Min() - whole.Min())[axis] / length;
  const float to = (slice.Max() - whole.Min())[axis] / length;
  // Seen from the other end, the two edges swap: a slice from 0 to 0.2 is reached at 0.8 and left
  // at 1.
  return IsBackwards(direction) ? std::pair(1 - to, 1 - from) : std::pair(from, to);
}

}  // namespace

void SlicedFilledImage::Describe(Fields<SlicedFilledImage>& fields) {
  fields.Include<Graphic>();
  fields.Add("m_Sprite", &SlicedFilledImage::m_Sprite);
  fields.Add("m_FillDirection", &SlicedFilledImage::m_FillDirection);
  fields.Add("m_FillAmount", &SlicedFilledImage::m_FillAmount);
  fields.Add("m_FillCenter", &SlicedFilledImage::m_FillCenter);
  fields.Add("m_PixelsPerUnitMultiplier", &SlicedFilledImage::m_PixelsPerUnitMultiplier);
  fields.Add("alphaHitTestMinimumThreshold", &SlicedFilledImage::alphaHitTestMinimumThreshold);
}
ENGINE_REGISTER_TYPE(SlicedFilledImage);

void SlicedFilledImage::OnLoaded() {
  // Loading writes the fields directly, so both values go through their setters once to be brought
  // into range.
  SetFillAmount(m_FillAmount);
  SetPixelsPerUnitMultiplier(m_PixelsPerUnitMultiplier);
  Graphic::OnLoaded();
}

void SlicedFilledImage::SetSprite(std::shared_ptr<Sprite> value) {
  m_Sprite.swap(value);
  // After the swap `value` holds the previous sprite, so this compares new with old.
  if (m_Sprite != value) OnSpriteChanged();
}

void SlicedFilledImage::SetOverrideSprite(std::shared_ptr<Sprite> value) {
  m_OverrideSprite.swap(value);
  if (m_OverrideSprite != value) OnSpriteChanged();
}

void SlicedFilledImage::OnSpriteChanged() {
  MarkAllDirty();
  if (IsActiveAndEnabled()) TrackAtlas();
}

const std::shared_ptr<Sprite>& SlicedFilledImage::activeSprite() const {
  return m_OverrideSprite ? m_OverrideSprite : m_Sprite;
}

bool SlicedFilledImage::hasBorder() const {
  return activeSprite() && activeSprite()->Border() != Vec4();
}

template <class T>
void SlicedFilledImage::SetMeshField(T& field, T value) {
  if (std::exchange(field, value) != value) MarkMeshDirty();
}

void SlicedFilledImage::SetFillDirection(FillDirection value) {
  SetMeshField(m_FillDirection, value);
}

void SlicedFilledImage::SetFillAmount(float value) { SetMeshField(m_FillAmount, Clamp01(value)); }

void SlicedFilledImage::SetFillCenter(bool value) { SetMeshField(m_FillCenter, value); }

void SlicedFilledImage::SetPixelsPerUnitMultiplier(float value) {
  // The lower bound keeps the multiplier from bringing `pixelsPerUnit` to zero, by which `Measure`
  // divides.
  SetMeshField(m_PixelsPerUnitMultiplier, std::max(kLeastMultiplier, value));
}

float SlicedFilledImage::pixelsPerUnit() const {
  return TexelsPerCanvasUnit(activeSprite().get(), *this) * m_PixelsPerUnitMultiplier;
}

std::shared_ptr<Texture> SlicedFilledImage::MainTexture() const {
  return activeSprite() ? activeSprite()->GetTexture() : Graphic::MainTexture();
}

std::shared_ptr<Texture> SlicedFilledImage::AlphaTexture() const {
  return activeSprite() ? activeSprite()->AlphaTexture() : nullptr;
}

LayoutSizes SlicedFilledImage::Measure(Axis axis) {
  return {.min = 0,
          .preferred = activeSprite() ? MinimumSizeOf(*activeSprite())[axis] / pixelsPerUnit() : 0};
}

void SlicedFilledImage::PopulateMesh(CanvasMesh& mesh) {
  if (!activeSprite()) return Graphic::PopulateMesh(mesh);
  // A sprite that still waits for its atlas has no texture, and draws nothing until then.
  if (m_FillAmount < kLeastFill || !MainTexture()) return;

  const NineSlice slices(*activeSprite(), GetRect().LocalRect(), pixelsPerUnit());
  const auto addSlice = [&](int column, int row) {
    const Rect rect = slices.RectAt(column, row);
    const auto [from, to] = FillRangeOf(rect, slices.Whole(), m_FillDirection);
    if (from >= m_FillAmount) return;
    // At a fill of 0.5, a slice from 0.2 to 0.8 gets a share of 0.5. A share of 1 or more means
    // that the fill has passed the slice, which is then drawn whole. A slice without extent would
    // divide by zero, so it counts as whole too.
    const float share = to > from ? (m_FillAmount - from) / (to - from) : 1;
    // The same share cuts the rectangle and the texture coordinates, so the picture is cropped and
    // not squeezed.
    mesh.AddQuad(FilledPart(rect, m_FillDirection, share),
                 FilledPart(slices.UvAt(column, row), m_FillDirection, share), GetColor(),
                 MainTexture());
  };

  // `m_FillCenter` has no say here, as it applies only to sprites with a border.
  if (!hasBorder()) return addSlice(1, 1);  // the middle slice is all of it
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      if (m_FillCenter || column != 1 || row != 1) addSlice(column, row);
    }
  }
}

bool SlicedFilledImage::IsHitAt(Vec2 local) const {
  // Without a threshold the fill is not looked at either, so the empty part of the image catches
  // the pointer as well.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  if (!activeSprite()) return true;
  const NineSlice slices(*activeSprite(), GetRect().LocalRect(), pixelsPerUnit());
  // Tested before the texture is read, since the sprite may be opaque at a point that the fill has
  // not reached.
  if (!FilledPart(slices.Whole(), m_FillDirection, m_FillAmount).Contains(local)) return false;

  const Vec2 uv = slices.UvUnder(local);
  try {
    return Require(MainTexture(), "the texture").SampleBilinear(uv).a >=
           alphaHitTestMinimumThreshold;
  } catch (const Error& error) {
    Log::Error(
        "Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture cannot be "
        "read. " +
        error.Message() + " Also make sure to disable sprite packing for this sprite.");
    // A failed read counts as a hit, so the filled part goes on catching the pointer.
    return true;
  }
}

void SlicedFilledImage::OnEnable() {
  Graphic::OnEnable();
  TrackAtlas();
}

void SlicedFilledImage::OnDisable() {
  Graphic::OnDisable();
  UntrackAtlas();
}

void SlicedFilledImage::TrackAtlas() {
  if (!activeSprite() || activeSprite()->GetTexture()) return;
  // The static adds one listener for all images, when the first of them has to wait.
  [[maybe_unused]] static const ListenerId once = SpriteAtlas::Registered().Add(OnAtlasRegistered);
  // Enabling and a sprite change both lead here, and the flag keeps the image from being listed
  // twice.
  if (!std::exchange(m_Tracked, true)) waitingForAtlas.push_back(this);
}

void SlicedFilledImage::UntrackAtlas() {
  if (std::exchange(m_Tracked, false)) std::erase(waitingForAtlas, this);
}

void SlicedFilledImage::OnAtlasRegistered(const SpriteAtlas& atlas) {
  // Loops over a copy, because `UntrackAtlas` erases from the list itself. The copy is reversed,
  // so the image that was added last comes first.
  for (SlicedFilledImage* image : std::vector(waitingForAtlas.rbegin(), waitingForAtlas.rend())) {
    if (!image->activeSprite() || !atlas.CanServe(*image->activeSprite())) continue;
    image->MarkAllDirty();
    image->UntrackAtlas();
  }
}

}  // namespace Quarn::GameFramework
