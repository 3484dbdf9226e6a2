#include "engine/canvas/nine_slice.h"

#include "engine/render/sprite.h"

namespace Engine {
namespace {

std::array<Vec2, 4> Cut(Rect rect, Vec2 lowBorder, Vec2 highBorder) {
  return {rect.Min(), rect.Min() + lowBorder, rect.Max() - highBorder, rect.Max()};
}

Rect CellOf(const std::array<Vec2, 4>& lines, int column, int row) {
  return Rect::FromMinMax({lines.at(column).x, lines.at(row).y},
                          {lines.at(column + 1).x, lines.at(row + 1).y});
}

}  // namespace

NineSlice::NineSlice(const Sprite& sprite, Rect rect, float texelsPerUnit) {
  const Vec4 border = sprite.Border();
  const Vec2 low(border.x, border.y);
  const Vec2 high(border.z, border.w);

  const Vec2 uvPerTexel = sprite.UvRect().Size() / glm::max(sprite.TextureRect().Size(), 1.0F);
  uvs = Cut(sprite.UvRect(), low * uvPerTexel, high * uvPerTexel);

  Vec2 unitsPerTexel(1 / texelsPerUnit);
  for (int axis = 0; axis < 2; ++axis) {
    const float both = (low + high)[axis];
    if (both > 0) {
      unitsPerTexel[axis] = glm::clamp(rect.Size()[axis] / both, 0.0F, 1 / texelsPerUnit);
    }
  }
  positions = Cut(rect, low * unitsPerTexel, high * unitsPerTexel);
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
    const float share = length > 0 ? (point[axis] - start) / length : 0;
    uv[axis] = glm::mix(uvs[slice][axis], uvs[slice + 1][axis], share);
  }
  return uv;
}

}  // namespace Engine
