#pragma once

#include <array>

#include "engine/base/math.h"

namespace Engine {

class Sprite;

/// The four lines on each axis that cut a rectangle, and a sprite drawn over it, into three columns
/// and three rows. The sprite's borders keep their size, unless they must shrink to fit in. Its
/// padding stays outside the outer lines.
struct NineSlice {
  std::array<Vec2, 4> positions;
  std::array<Vec2, 4> uvs;

  NineSlice(const Sprite& sprite, Rect rect, float texelsPerUnit);

  /// The box around all nine slices.
  Rect Whole() const { return Rect::FromMinMax(positions.front(), positions.back()); }
  // Columns count from the left, and rows from the bottom.
  Rect RectAt(int column, int row) const;
  Rect UvAt(int column, int row) const;
  /// What is drawn at a point of the rectangle.
  Vec2 UvUnder(Vec2 point) const;
};

}  // namespace Engine
