#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>

#include "engine/base/math.h"

namespace Zelt::SimBuildSystemV2 {

using CellSet = std::unordered_set<Engine::Vec2i>;

/// Cells that are worked out one at a time. Every `begin` starts anew.
class CellSequence {
 public:
  using Cell = std::optional<Engine::Vec2i>;
  /// Answers the cell after `previous`, the first one when given none, and none at the end.
  using Successor = std::function<Cell(Cell previous)>;

  class Iterator {
   public:
    using value_type = Engine::Vec2i;
    using difference_type = std::ptrdiff_t;

    explicit Iterator(Successor next) : next_(std::move(next)), cell_(next_(std::nullopt)) {}

    Engine::Vec2i operator*() const { return cell_.value(); }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t /*end*/) const { return !cell_; }

    /// A running enumeration cannot go back: a not-supported error.
    [[noreturn]] static void Reset();

   private:
    Successor next_;
    Cell cell_;
  };

  explicit CellSequence(Successor next) : next_(std::move(next)) {}

  Iterator begin() const { return Iterator(next_); }
  static std::default_sentinel_t end() { return {}; }

 private:
  Successor next_;
};

/// The most cells on a side of what content sizes in cells: a grid, a mask of cells, an
/// occupancy, a ground. A house spans tens of cells and a world a few hundred, and the player
/// makes something of each cell, so a side of 46,340 would ask for gigabytes.
inline constexpr int kLongestSide = 1024;
/// How far from the origin an authored cell may lie. Sizes reckoned from it stay within 32 bits.
inline constexpr int kFarthestCell = 1 << 20;

/// The number of cells in a rectangle; an out-of-range error when it does not fit in 32 bits.
int CheckedCellCount(long long width, long long height);

}  // namespace Zelt::SimBuildSystemV2
