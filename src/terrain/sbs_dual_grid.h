#pragma once

#include <array>
#include <functional>

#include "engine/base/math.h"
#include "terrain/rect_int.h"

namespace Engine {
class Grid;
}

/// The geometry of terrain. Terrain ids lie on data cells; what is drawn are display cells, each on
/// the point where four data cells meet. A display cell's corner mask says which of those four are
/// of a terrain: bit 0 the bottom one, 1 the right, 2 the top and 3 the left.
namespace Zelt::SimBuildSystemV2::SBSDualGrid {

inline constexpr float PixelsPerUnit = 50;
inline constexpr int TileW = 128;
inline constexpr int TileH = 74;
inline constexpr int Grid = 4;
inline constexpr int TileCount = Grid * Grid;

// A plain sheet holds the tiles as one large diamond.
inline constexpr int SheetW = Grid * TileW;
inline constexpr int SheetH = Grid * TileH;

// A padded sheet holds them in rows and columns, each with a border.
inline constexpr int TilePadding = 2;
inline constexpr int PaddedTileW = TileW + 2 * TilePadding;
inline constexpr int PaddedTileH = TileH + 2 * TilePadding;
inline constexpr int PaddedSheetW = Grid * PaddedTileW;
inline constexpr int PaddedSheetH = Grid * PaddedTileH;

// In world units: one cell, and the steps to cell x + 1 and to cell y + 1.
inline const Engine::Vec2 CellSize(TileW / PixelsPerUnit, TileH / PixelsPerUnit);
inline const Engine::Vec2 AxisX(CellSize.x / 2, CellSize.y / 2);
inline const Engine::Vec2 AxisY(-CellSize.x / 2, CellSize.y / 2);

/// From a display cell to the data cell of each corner bit.
inline const std::array<Engine::Vec3i, 4> CornerOffsets = {
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};

/// By row, then column. Its sixteen windows of two by two are the sixteen corner masks.
inline constexpr std::array<std::array<int, Grid + 1>, Grid + 1> Lattice = {
    {{0, 0, 0, 1, 0}, {0, 1, 1, 1, 0}, {1, 0, 1, 1, 1}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}}};

/// The data cell at one corner of the display cell `d`.
Engine::Vec2i CornerOf(Engine::Vec3i d, int cornerBit);
/// The display cell that has the data cell (x, y) at that corner.
Engine::Vec3i DisplayCellOf(int x, int y, int cornerBit);
int MaskAt(Engine::Vec3i d, const std::function<bool(int x, int y)>& isType);
/// How far a display tilemap lies from the data layer.
Engine::Vec3 DisplayOffset(const Engine::Grid& grid);

// The tile in column `a` and row `b` of the lattice: its mask, and its pixels on a sheet.
int LatticeMask(int a, int b);
RectInt TileRect(int a, int b);
RectInt PaddedTileRect(int a, int b);
RectInt PaddedCoreRect(int a, int b);

bool IsSupportedSheet(int w, int h);
bool IsPaddedSheet(int w, int h);

}  // namespace Zelt::SimBuildSystemV2::SBSDualGrid
