#include "simbuild/floor_outline.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <ranges>

#include "engine/base/error.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

constexpr std::array<int, 4> _dx = {1, 0, -1, 0};
constexpr std::array<int, 4> _dy = {0, 1, 0, -1};

/// Whether one or three cells are floor in some 2 by 2 block that has `cell` as a corner.
bool TouchesCorner(Vec2i cell, const CellSet& floor) {
  static const std::array<Vec2i, 4> quadrants = {{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
  return std::ranges::any_of(quadrants, [&](Vec2i far) {
    const std::size_t covered = floor.count(cell) + floor.count(cell + Vec2i(far.x, 0)) +
                                floor.count(cell + Vec2i(0, far.y)) + floor.count(cell + far);
    return covered % 2 == 1;
  });
}

/// The first of left, straight on, right and back in which the walk may go on.
template <class MayEnter>
std::optional<int> NextDirection(Vec2i from, int last, MayEnter mayEnter) {
  for (const int turn : {1, 0, 3, 2}) {
    const int direction = (last + turn) % 4;
    if (mayEnter(from + StepOf(direction))) return direction;
  }
  return std::nullopt;
}

}  // namespace

FloorOutline OutlineOf(const std::vector<Vec2i>& cells) {
  struct Column {
    int lowest;
    int highest;
  };
  std::map<int, Column> columns;
  for (const Vec2i& cell : cells) {
    Column& column = columns.try_emplace(cell.x, cell.y, cell.y).first->second;
    column = {std::min(column.lowest, cell.y), std::max(column.highest, cell.y)};
  }

  std::vector<Vec2i> upper;
  std::vector<Vec2i> lower;
  for (const auto& [x, column] : columns) {
    upper.emplace_back(x, column.highest);
    lower.emplace_back(x, column.lowest);
  }
  if (!lower.empty() && lower.back() == upper.back()) lower.pop_back();
  std::ranges::reverse(lower);
  if (!lower.empty() && lower.back() == upper.front()) lower.pop_back();
  return {upper, lower};
}

std::vector<int> WallEnds(const std::vector<Vec2i>& upper, const CellSet& floor) {
  const int last = static_cast<int>(upper.size()) - 1;
  std::vector<int> ends;
  for (int i = 0; i <= last; ++i) {
    if (i == 0 || i == last || TouchesCorner(upper[i], floor)) ends.push_back(i);
  }
  return ends;
}

Vec2i StepOf(int direction) { return {At(_dx, direction), At(_dy, direction)}; }

BoundaryWalk WalkBoundary(const CellSet& floor) {
  if (floor.empty()) return {};
  const Vec2i start =
      std::ranges::min(floor, [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y > b.y; });

  BoundaryWalk walk{{start}, {}};
  CellSet visited{start};
  const auto mayEnter = [&](Vec2i cell) {
    return cell == start ? walk.chain.size() >= 3 : floor.contains(cell) && !visited.contains(cell);
  };

  int first = 0;
  int last = 0;
  while (const std::optional<int> direction = NextDirection(walk.chain.back(), last, mayEnter)) {
    const Vec2i cell = walk.chain.back();
    if (cell == start) {
      first = *direction;
    } else if (*direction != last) {
      walk.turns.push_back({cell, last, *direction});
    }
    last = *direction;

    const Vec2i next = cell + StepOf(last);
    if (next == start) {
      if (last != first) walk.turns.insert(walk.turns.begin(), {start, last, first});
      break;
    }
    walk.chain.push_back(next);
    visited.insert(next);
  }
  return walk;
}

}  // namespace Zelt::SimBuildSystemV2
