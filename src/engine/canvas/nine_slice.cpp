/*
 * Cuts a rectangle and the texture area of a sprite into three columns and three rows. Each cut is
 * four points whose coordinates serve as grid lines, so the same column and row name matching
 * cells in both. UvUnder uses that match to carry a point over to the texture.
 */
#include "engine/canvas/nine_slice.h"

#include "engine/render/sprite.h"

namespace Engine {
namespace {

/// Both insets are left, bottom, right, top.
std::array<Vec2, 4> Cut(Rect rect, Vec4 outer, Vec4 inner) {
  return {rect.Min() + Vec2(outer.x, outer.y), rect.Min() + Vec2(inner.x, inner.y),
          rect.Max() - Vec2(inner.z, inner.w), rect.Max() - Vec2(outer.z, outer.w)};
}

Vec4 Scaled(Vec4 insets, Vec2 scale) { return insets * Vec4(scale, scale); }

/// Shrinks the two borders of an axis on which they would overlap.
Vec4 FitBorder(Vec4 border, Vec2 room) {
  const Vec2 both(border.x + border.z, border.y + border.w);
  Vec2 scale(1);
  for (int axis = 0; axis < 2; ++axis) {
    // Borders of 30 and 50 in a room of 40 are halved to 15 and 25, keeping their proportion.
    if (both[axis] > 0) scale[axis] = Clamp01(room[axis] / both[axis]);
  }
  return Scaled(border, scale);
}

Rect CellOf(const std::array<Vec2, 4>& lines, int column, int row) {
  return Rect::FromMinMax({lines.at(column).x, lines.at(row).y},
                          {lines.at(column + 1).x, lines.at(row + 1).y});
}

}  // namespace

NineSlice::NineSlice(const Sprite& sprite, Rect rect, float texelsPerUnit) {
  const Vec4 padding = sprite.Padding();
  // A border at least as wide as the padding keeps the difference below from turning negative.
  const Vec4 border = glm::max(sprite.Border(), padding);
  const Vec2 uvPerTexel = sprite.UvRect().Size() / glm::max(sprite.TextureRect().Size(), 1.0F);
  uvs = Cut(sprite.UvRect(), {}, Scaled(border - padding, uvPerTexel));

  if (sprite.Border() == Vec4()) {
    // All of it stretches, the padding too.
    const Vec2 texels = glm::max(glm::round(sprite.UntrimmedSize()), 1.0F);
    // Padding of 8 texels in an untrimmed width of 64 takes an eighth of the rectangle. Equal
    // outer and inner margins leave the edge slices empty.
    const Vec4 margins = Scaled(padding, rect.Size() / texels);
    positions = Cut(rect, margins, margins);
  } else {
    const Vec4 fitted = FitBorder(border / texelsPerUnit, rect.Size());
    // The padding is capped by the shrunken border, so the outer lines cannot pass the inner ones.
    positions = Cut(rect, glm::min(padding / texelsPerUnit, fitted), fitted);
  }
}

Rect NineSlice::RectAt(int column, int row) const { return CellOf(positions, column, row); }

Rect NineSlice::UvAt(int column, int row) const { return CellOf(uvs, column, row); }

Vec2 NineSlice::UvUnder(Vec2 point) const {
  Vec2 uv;
  for (int axis = 0; axis < 2; ++axis) {
    int slice = 0;
    while (slice < 2 && point[axis] > positions[slice + 1][axis]) ++slice;
    const float start = positions[slice][axis];
    const float length = positions[slice + 1][axis] - start;
    // A slice without length has no inside to measure, so its starting line is used.
    const float share = length > 0 ? (point[axis] - start) / length : 0;
    uv[axis] = glm::mix(uvs[slice][axis], uvs[slice + 1][axis], share);
  }
  return uv;
}

}  // namespace Engine
