#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "simbuild/sorting/sorting_registry.h"

namespace Zelt::SimBuildSystemV2 {

struct Overlap {
  SortingEntry* other = nullptr;
  /// `CompareDepth` against the other, taken while both objects are still in the processor's cache.
  int depth = 0;
};

/// Finds what overlaps during one pass, in which nothing moves: each strip is measured once.
class OverlapFinder {
 public:
  OverlapFinder(const SortingRegistry& registry, int stripWidth)
      : registry_(registry), stripWidth_(stripWidth) {}

  /// The others whose colliders' bounds touch that of `entry`, among those filed in the strip where
  /// it now is and in the two beside it. The next call overwrites the answer.
  const std::vector<Overlap>& CandidatesOf(const SortingEntry& entry);

 private:
  struct Measured {
    SortingEntry* entry;
    Engine::Bounds bounds;
  };

  /// As its strip measured it, when it is filed in one.
  std::optional<Engine::Bounds> FiledBounds(const SortingEntry& entry);
  const std::vector<Measured>& MeasuredStrip(int strip);

  const SortingRegistry& registry_;
  int stripWidth_;
  std::unordered_map<int, std::vector<Measured>> strips_;
  std::vector<Overlap> found_;
};

}  // namespace Zelt::SimBuildSystemV2
