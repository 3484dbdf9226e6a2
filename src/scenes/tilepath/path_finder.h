#pragma once

#include "scenes/tilepath/overlay_tile.h"

namespace finished2 {

/// A best-first search over the map. Its costs are the Manhattan distances from the start and to
/// the end, not the length walked, so a way round an obstacle need not be the shortest.
class PathFinder {
 public:
  /// From the first step to `end`; empty when there is no way, or nothing to walk.
  Tiles FindPath(const Tile& start, const Tile& end);

  /// Among the tiles of the last search.
  Tiles GetNeightbourOverlayTiles(const Tile& tile) const;
  static int GetManhattenDistance(const Tile& a, const Tile& b);
  /// Follows `Previous` back from `end`; an error unless that leads to `start`.
  static Tiles GetFinishedList(const Tile& start, const Tile& end);

 protected:
  Tiles Search(const Tile& start, const Tile& end) const;

  TileMap searchableTiles;
};

}  // namespace finished2

namespace finished3 {

class PathFinder : public finished2::PathFinder {
 public:
  /// Keeps to `inRangeTiles`, unless that list is empty.
  Tiles FindPath(const Tile& start, const Tile& end, const Tiles& inRangeTiles);
};

class RangeFinder {
 public:
  /// Everything within `range` steps, the nearest first. Blocked tiles count like any other.
  static Tiles GetTilesInRange(Engine::Vec2i cell, int range);
};

}  // namespace finished3
