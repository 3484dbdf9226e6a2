#pragma once

#include <span>
#include <vector>

#include "engine/base/math.h"
#include "terrain/rect_int.h"

/// The ground is made of rectangles on a lattice of quarter cells. The terrain cell (x, y) covers
/// the four by four square from column 2(x - y) and row 2(x + y): the box around its diamond.
namespace Zelt::SimBuildSystemV2::GroundLattice {

/// What a rectangle of terrain cells covers, as rectangles one row high from the lowest up.
std::vector<RectInt> Rasterize(const RectInt& groundCells);

/// `rects` without the square of each cell. The cells are cut out in order. A rectangle that one
/// overlaps is removed, the last such first, and its remains are appended: left, right, below,
/// above.
std::vector<RectInt> CutOutCells(std::span<const RectInt> rects,
                                 std::span<const Engine::Vec2i> cells);

}  // namespace Zelt::SimBuildSystemV2::GroundLattice
