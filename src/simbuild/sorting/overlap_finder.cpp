#include "simbuild/sorting/overlap_finder.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

std::optional<Bounds> BoundsOf(const SortingEntry& entry) {
  const Ref<Collider2D> collider = entry.object ? entry.object->GetActiveCollider() : nullptr;
  return collider ? std::optional(collider->WorldBounds()) : std::nullopt;
}

}  // namespace

const std::vector<Overlap>& OverlapFinder::CandidatesOf(const SortingEntry& entry) {
  found_.clear();
  const std::optional<Bounds> own = FiledBounds(entry);
  if (!own) return found_;
  const double strip = StripOf(entry.object->GetWorldPosition(), stripWidth_);
  for (const double near : {strip - 1, strip, strip + 1}) {
    for (const auto& [other, bounds] : MeasuredStrip(FloorToInt(near))) {
      if (other == &entry || !own->Overlaps(bounds)) continue;
      found_.push_back({other, CompareDepth(*entry.object, *other->object)});
    }
  }
  return found_;
}

std::optional<Bounds> OverlapFinder::FiledBounds(const SortingEntry& entry) {
  if (!entry.strip) return BoundsOf(entry);
  for (const auto& [filed, bounds] : MeasuredStrip(*entry.strip)) {
    if (filed == &entry) return bounds;
  }
  return std::nullopt;  // it has no collider
}

const std::vector<OverlapFinder::Measured>& OverlapFinder::MeasuredStrip(int strip) {
  const auto [known, isNew] = strips_.try_emplace(strip);
  std::vector<Measured>& measured = known->second;
  if (!isNew) return measured;
  measured.reserve(registry_.Strip(strip).size());
  for (SortingEntry* entry : registry_.Strip(strip)) {
    if (const std::optional<Bounds> bounds = BoundsOf(*entry)) measured.push_back({entry, *bounds});
  }
  return measured;
}

}  // namespace Zelt::SimBuildSystemV2
