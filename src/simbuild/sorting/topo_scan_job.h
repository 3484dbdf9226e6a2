#pragma once

#include <limits>
#include <span>

namespace Zelt::SimBuildSystemV2 {

/// The row scan of `SBSSortingGrid` over flat arrays, with a stack in place of recursion.
struct TopoScanJob {
  static constexpr int NO_PENDING = std::numeric_limits<int>::min();
  static constexpr int kNoHandle = -1;
  static constexpr int kPriorityStep = 2;

  int SizeX = 0;
  int SizeY = 0;
  /// Per cell, row by row: the dense handle of what stands on it, or `kNoHandle`.
  std::span<const int> Handles;
  /// Written per cell.
  std::span<int> Priorities;
  /// Written per handle: the priority and the index of its last scanned cell.
  std::span<int> WinnerPriority;
  std::span<int> WinnerIndex;

  void Execute() const;
};

}  // namespace Zelt::SimBuildSystemV2
