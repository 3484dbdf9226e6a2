#pragma once

#include <vector>

#include "engine/base/math.h"
#include "simbuild/cells.h"

// The geometry behind `SBSHouseGridBuilder`, on cells alone.

namespace Zelt::SimBuildSystemV2 {

/// The ends of a floor's columns.
struct FloorOutline {
  /// The highest cell of each column, by rising x.
  std::vector<Engine::Vec2i> upper;
  /// The lowest, by falling x, without the end columns that have only one cell.
  std::vector<Engine::Vec2i> lower;
};

FloorOutline OutlineOf(const std::vector<Engine::Vec2i>& cells);

/// The indices into an upper chain of two cells or more at which walls begin and end.
std::vector<int> WallEnds(const std::vector<Engine::Vec2i>& upper, const CellSet& floor);

/// The step in direction 0 to 3: +x, +y, -x, -y.
Engine::Vec2i StepOf(int direction);

/// A walk along the edge of a floor, clockwise from its leftmost cell.
struct BoundaryWalk {
  struct Turn {
    Engine::Vec2i cell;
    int inDir = 0;
    int outDir = 0;
  };

  std::vector<Engine::Vec2i> chain;
  /// In the order of the walk; if it comes round, the start's own corner is the first.
  std::vector<Turn> turns;
};

/// Visits no cell twice, so it ends early in a dead end.
BoundaryWalk WalkBoundary(const CellSet& floor);

}  // namespace Zelt::SimBuildSystemV2
