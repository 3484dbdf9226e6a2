#pragma once

#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "simbuild/sorting/sorting_registry.h"

namespace Zelt::SimBuildSystemV2 {

struct Overlap {
  SortingEntry* other = nullptr;
  /// `CompareDepth` against the other, taken while both objects are still in the processor's cache.
  int depth = 0;
};

/// Finds, among a fixed list of boxes, those that reach into a band of heights.
class HeightIndex {
 public:
  HeightIndex() = default;
  explicit HeightIndex(std::span<const Engine::Bounds> boxes);

  /// The places in the list of the boxes that may lie between `low` and `high` in y, or touch
  /// them: at least all of those that do, in the order of the list. A box with a missing
  /// coordinate touches nothing. The answer may be kept in `found`, until the next call.
  std::span<const int> Find(float low, float high, std::vector<int>& found) const;

 private:
  /// As many as it takes longer to look up than to test one by one.
  static constexpr std::size_t kFew = 128;

  /// Sorted, and the places of the boxes that they belong to; every place of a few boxes.
  std::vector<float> bottoms_;
  std::vector<int> places_;
  /// A tree over the boxes in the order of their bottoms, whose node holds the highest top below
  /// it: node 1 is the root, and the leaves begin at `leafCount_`. Empty for a few boxes.
  std::vector<float> highestTops_;
  std::size_t leafCount_ = 1;
};

/// Finds what overlaps during one pass, in which nothing moves: each strip is measured once.
class OverlapFinder {
 public:
  OverlapFinder(const SortingRegistry& registry, int stripWidth)
      : registry_(registry), stripWidth_(stripWidth) {}

  /// The others whose colliders' bounds touch that of `entry`, among those filed in the strip where
  /// it now is and in the two beside it, in the order in which they were filed. The next call
  /// overwrites the answer.
  const std::vector<Overlap>& CandidatesOf(const SortingEntry& entry);

 private:
  /// An entry and its place in its strip.
  using Filed = std::pair<const SortingEntry*, int>;
  struct Measured {
    std::vector<SortingEntry*> entries;
    /// Of each entry.
    std::vector<Engine::Bounds> bounds;
    /// By the entries' addresses.
    std::vector<Filed> placeOf;
    HeightIndex byHeight;
  };

  /// As its strip measured it, when it is filed in one.
  std::optional<Engine::Bounds> FiledBounds(const SortingEntry& entry);
  const Measured& MeasuredStrip(int strip);

  const SortingRegistry& registry_;
  int stripWidth_;
  std::unordered_map<int, Measured> strips_;
  std::vector<int> near_;
  std::vector<Overlap> found_;
};

}  // namespace Zelt::SimBuildSystemV2
