/*
 * Finds the entries that overlap a given one, measuring the colliders of each strip on first use.
 * A query takes the entry's own bounds, narrows three neighbouring strips by height, and then
 * tests the boxes and compares depths. Measured strips stay cached as long as the finder lives, so
 * a collider that moves meanwhile is still found at its old bounds.
 */
#include "simbuild/sorting/overlap_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

std::optional<Bounds> BoundsOf(const SortingEntry& entry) {
  const Ref<Collider2D> collider = entry.object ? entry.object->GetActiveCollider() : nullptr;
  return collider ? std::optional(collider->WorldBounds()) : std::nullopt;
}

/// Such a box overlaps nothing, since every comparison with it fails.
bool HasMissingCoordinate(const Bounds& bounds) {
  return glm::any(glm::isnan(bounds.min)) || glm::any(glm::isnan(bounds.max));
}

}  // namespace

HeightIndex::HeightIndex(std::span<const Bounds> boxes) {
  // For up to 128 boxes every place is listed and the tree stays empty, which tells `Find` to
  // return the whole list.
  if (boxes.size() <= kFew) {
    places_.resize(boxes.size());
    std::iota(places_.begin(), places_.end(), 0);
    return;
  }
  for (int place = 0; place < std::ssize(boxes); ++place) {
    // A NaN bottom has no place in a sorted order and would break the binary search in `Find`.
    if (!HasMissingCoordinate(boxes[place])) places_.push_back(place);
  }
  std::ranges::sort(places_, {}, [&](int place) { return std::pair(boxes[place].min.y, place); });
  bottoms_.reserve(places_.size());
  for (const int place : places_) bottoms_.push_back(boxes[place].min.y);

  while (leafCount_ < places_.size()) leafCount_ *= 2;
  // The leaves are rounded up to a power of two: 129 usable boxes get 256 leaves and 512 slots,
  // with slot 0 unused. Minus infinity in the spare leaves never raises a parent's maximum.
  highestTops_.assign(2 * leafCount_, -std::numeric_limits<float>::infinity());
  for (std::size_t leaf = 0; leaf < places_.size(); ++leaf) {
    highestTops_[leafCount_ + leaf] = boxes[places_[leaf]].max.y;
  }
  // Children have higher numbers than their parent, so counting down finishes them first.
  for (std::size_t node = leafCount_ - 1; node > 0; --node) {
    highestTops_[node] = std::max(highestTops_[2 * node], highestTops_[2 * node + 1]);
  }
}

std::span<const int> HeightIndex::Find(float low, float high, std::vector<int>& found) const {
  if (highestTops_.empty()) return places_;
  found.clear();
  // Those that begin above `high` lie after `end`; of the rest, the tree leaves out every subtree
  // that ends below `low`.
  const auto end =
      static_cast<std::size_t>(std::ranges::upper_bound(bottoms_, high) - bottoms_.begin());
  struct Subtree {
    std::size_t node;
    std::size_t firstLeaf;
    std::size_t leaves;
  };
  // A walk down holds at most one subtree more than the tree has levels.
  std::array<Subtree, std::numeric_limits<std::size_t>::digits + 1> pending;
  pending[0] = {1, 0, leafCount_};
  for (std::size_t size = 1; size > 0;) {
    const auto [node, firstLeaf, leaves] = pending[--size];
    if (firstLeaf >= end || highestTops_[node] < low) continue;
    if (leaves == 1) {
      found.push_back(places_[firstLeaf]);
      continue;
    }
    pending[size++] = {2 * node + 1, firstLeaf + leaves / 2, leaves / 2};
    pending[size++] = {2 * node, firstLeaf, leaves / 2};
  }
  // The walk yields boxes by their bottoms; callers are promised the order of the list.
  std::ranges::sort(found);
  return found;
}

const std::vector<Overlap>& OverlapFinder::CandidatesOf(const SortingEntry& entry) {
  found_.clear();
  const std::optional<Bounds> own = FiledBounds(entry);
  if (!own) return found_;
  const double strip = StripOf(entry.object->GetWorldPosition(), stripWidth_);
  // The strip follows the entry's present position, which may differ from the strip it was filed
  // in, where its bounds come from.
  for (const double near : {strip - 1, strip, strip + 1}) {
    const Measured& measured = MeasuredStrip(FloorToInt(near));
    for (const int place : measured.byHeight.Find(own->min.y, own->max.y, near_)) {
      SortingEntry* other = measured.entries[place];
      // The index looks at heights only, and not even at those for a few boxes, so the full test
      // is still needed.
      if (other == &entry || !own->Overlaps(measured.bounds[place])) continue;
      found_.push_back({other, CompareDepth(*entry.object, *other->object)});
    }
  }
  return found_;
}

std::optional<Bounds> OverlapFinder::FiledBounds(const SortingEntry& entry) {
  if (!entry.strip) return BoundsOf(entry);
  const Measured& measured = MeasuredStrip(*entry.strip);
  const auto filed = std::ranges::lower_bound(measured.placeOf, &entry, {}, &Filed::first);
  // `lower_bound` gives the next address when the entry is absent, as one without a collider is,
  // so the match must be checked.
  const bool hasCollider = filed != measured.placeOf.end() && filed->first == &entry;
  return hasCollider ? std::optional(measured.bounds[filed->second]) : std::nullopt;
}

const OverlapFinder::Measured& OverlapFinder::MeasuredStrip(int strip) {
  if (const auto known = strips_.find(strip); known != strips_.end()) return known->second;
  Measured measured;
  const std::span<SortingEntry* const> filed = registry_.Strip(strip);
  measured.entries.reserve(filed.size());
  measured.bounds.reserve(filed.size());
  measured.placeOf.reserve(filed.size());
  for (SortingEntry* entry : filed) {
    if (const std::optional<Bounds> bounds = BoundsOf(*entry)) {
      measured.placeOf.emplace_back(entry, static_cast<int>(measured.entries.size()));
      measured.entries.push_back(entry);
      measured.bounds.push_back(*bounds);
    }
  }
  std::ranges::sort(measured.placeOf);
  measured.byHeight = HeightIndex(measured.bounds);
  // References into an `unordered_map` survive later insertions, so a returned strip stays valid
  // while others are added.
  return strips_.emplace(strip, std::move(measured)).first->second;
}

}  // namespace Zelt::SimBuildSystemV2
