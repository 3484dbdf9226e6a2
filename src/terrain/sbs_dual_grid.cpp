/*
 * Works out the corner masks of display cells and where the tile for each mask lies on a sheet.
 * `LatticeMask` runs `MaskAt` over the fixed lattice, so the tile that `TileRect` or the padded
 * rectangles give for a column and row has the mask that `LatticeMask` gives for the same pair.
 */
#include "terrain/sbs_dual_grid.h"

#include "engine/base/error.h"
#include "engine/tilemap/grid.h"

namespace Zelt::SimBuildSystemV2::SBSDualGrid {

using Engine::At;
using Engine::Vec2i;
using Engine::Vec3i;

// These two go through unsigned numbers, which wrap at the ends of the range.

Vec2i CornerOf(Vec3i d, int cornerBit) {
  return glm::uvec2(d) + glm::uvec2(At(CornerOffsets, cornerBit));
}

Vec3i DisplayCellOf(int x, int y, int cornerBit) {
  return glm::uvec3(x, y, 0) - glm::uvec3(At(CornerOffsets, cornerBit));
}

int MaskAt(Vec3i d, const std::function<bool(int x, int y)>& isType) {
  int mask = 0;
  for (int bit = 0; bit < 4; ++bit) {
    const Vec2i corner = CornerOf(d, bit);
    if (isType(corner.x, corner.y)) mask |= 1 << bit;
  }
  return mask;
}

Engine::Vec3 DisplayOffset(const Engine::Grid& grid) {
  const bool rectangular = grid.cellLayout == Engine::CellLayout::Rectangle;
  return {rectangular ? grid.cellSize.x / 2 : 0, grid.cellSize.y / 2, 0};
}

// Tile (0, 0) has only its top corner set, Lattice[1][1], which gives mask 4.
int LatticeMask(int a, int b) {
  return MaskAt({a, b, 0}, [](int column, int row) { return At(At(Lattice, row), column) != 0; });
}

// Each step in `a` goes half a tile right and up, each in `b` half a tile left and up: (0, 0)
// starts at (192, 0), (3, 0) at (384, 111).
RectInt TileRect(int a, int b) {
  return {(Grid - 1 + a - b) * TileW / 2, (a + b) * TileH / 2, TileW, TileH};
}

RectInt PaddedTileRect(int a, int b) {
  return {a * PaddedTileW, b * PaddedTileH, PaddedTileW, PaddedTileH};
}

RectInt PaddedCoreRect(int a, int b) {
  return {a * PaddedTileW + TilePadding, b * PaddedTileH + TilePadding, TileW, TileH};
}

bool IsSupportedSheet(int w, int h) { return (w == SheetW && h == SheetH) || IsPaddedSheet(w, h); }

bool IsPaddedSheet(int w, int h) { return w == PaddedSheetW && h == PaddedSheetH; }

}  // namespace Zelt::SimBuildSystemV2::SBSDualGrid
