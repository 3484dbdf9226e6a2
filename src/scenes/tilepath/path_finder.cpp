/*
 * Finds paths between tiles and gathers the tiles within a number of steps. Both forms of
 * `FindPath` first fill `searchableTiles` and then run the same `Search`, which writes costs and
 * back links onto the tiles themselves. The finished path is read back through those links, which
 * stay on the tiles when the search is over.
 */
#include "scenes/tilepath/path_finder.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "scenes/tilepath/map_manager.h"

using namespace Engine;

namespace finished2 {

Tiles PathFinder::FindPath(const Tile& start, const Tile& end) {
  searchableTiles = MapManager::Instance()->map;
  return Search(start, end);
}

Tiles PathFinder::Search(const Tile& start, const Tile& end) const {
  Tiles open = {start};
  std::unordered_set<Tile> closed;
  while (!open.empty()) {
    // Among equal costs the first is taken, which is the tile opened earliest. The start's own
    // costs may be left from another search, but it is alone in the list when it is picked.
    const auto best =
        std::ranges::min_element(open, {}, [](const Tile& tile) { return tile->F(); });
    // Taken out before the erase, which invalidates `best`.
    const Tile current = std::move(*best);
    open.erase(best);
    closed.insert(current);
    if (current == end) return GetFinishedList(start, end);

    for (const Tile& tile : GetNeightbourOverlayTiles(current)) {
      if (tile->isBlocked || closed.contains(tile) || !tile->IsWithinStepOf(*current)) continue;
      // Both costs depend on position alone: from (0,0) to (3,0), the tile (1,1) gets G 2 and H 3.
      // Meeting an open tile again therefore changes only its `Previous`.
      tile->G = GetManhattenDistance(start, tile);
      tile->H = GetManhattenDistance(end, tile);
      tile->Previous = current;
      if (std::ranges::find(open, tile) == open.end()) open.push_back(tile);
    }
  }
  return {};
}

Tiles PathFinder::GetNeightbourOverlayTiles(const Tile& tile) const {
  return NeighboursIn(searchableTiles, tile->grid2DLocation());
}

int PathFinder::GetManhattenDistance(const Tile& a, const Tile& b) {
  const Vec2i apart = glm::abs(a->grid2DLocation() - b->grid2DLocation());
  return apart.x + apart.y;
}

Tiles PathFinder::GetFinishedList(const Tile& start, const Tile& end) {
  Tiles path;
  std::unordered_set<Tile> passed;
  // The start is left out, so a path from a tile to itself is empty.
  for (Tile tile = end; tile != start; tile = tile->Previous) {
    // Different searches leave links that may form a ring.
    if (!passed.insert(tile).second) {
      throw Error(ErrorKind::InvalidOperation, "the way back does not lead to the start");
    }
    path.push_back(tile);
  }
  std::ranges::reverse(path);
  return path;
}

}  // namespace finished2

namespace finished3 {

Tiles PathFinder::FindPath(const Tile& start, const Tile& end, const Tiles& inRangeTiles) {
  if (inRangeTiles.empty()) return finished2::PathFinder::FindPath(start, end);
  searchableTiles.clear();
  for (const Tile& tile : inRangeTiles) searchableTiles[tile->grid2DLocation()] = tile;
  return Search(start, end);
}

Tiles RangeFinder::GetTilesInRange(Vec2i cell, int range) {
  const MapManager& manager = *MapManager::Instance();
  Tiles found = {manager.TileAt(cell)};
  std::unordered_set<Tile> seen = {found.front()};
  std::size_t next = 0;
  for (int step = 0; step < range && next < found.size(); ++step) {
    // `ringEnd` is fixed before the ring is walked, so tiles appended meanwhile wait for the next
    // step. With four new neighbours around the centre, one step gives five tiles; a range of 0
    // gives the centre alone.
    for (const std::size_t ringEnd = found.size(); next < ringEnd; ++next) {
      for (const Tile& tile : manager.GetSurroundingTiles(found[next]->grid2DLocation())) {
        if (seen.insert(tile).second) found.push_back(tile);
      }
    }
  }
  return found;
}

}  // namespace finished3
