#include "simbuild/sorting/sorting_registry.h"

#include <algorithm>
#include <utility>

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

std::optional<Bounds> BoundsOf(const SortingEntry& entry) {
  const Ref<Collider2D> collider = entry.object ? entry.object->GetActiveCollider() : nullptr;
  return collider ? std::optional(collider->WorldBounds()) : std::nullopt;
}

bool Touch(const Bounds& a, const Bounds& b) {
  return a.Overlaps2D(b) && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace

int StripOf(Vec3 position, int stripWidth) {
  return stripWidth == 0 ? 0 : FloorToInt(position.x / static_cast<float>(stripWidth));
}

void SortingRegistry::File(const Ref<ISBSSortingObject>& object, int strip) {
  const std::string id = object->SortingId();
  SortingEntry*& known = byId_[id];
  if (!known) known = &entries_.emplace_back(SortingEntry{.id = id});
  SortingEntry& entry = *known;
  LeaveStrip(entry);
  entry.object = object;
  entry.strip = strip;
  strips_[strip].Insert(&entry);
  registered_.Insert(&entry);
}

void SortingRegistry::Unregister(SortingEntry& entry) {
  LeaveStrip(entry);
  entry.object = nullptr;
  registered_.Erase(&entry);
}

void SortingRegistry::LeaveStrip(SortingEntry& entry) {
  if (const std::optional<int> strip = std::exchange(entry.strip, {})) {
    strips_[*strip].Erase(&entry);
  }
}

SortingEntry* SortingRegistry::Find(const std::string& id) const {
  const auto found = byId_.find(id);
  return found != byId_.end() && found->second->IsRegistered() ? found->second : nullptr;
}

SortingEntry* SortingRegistry::Find(const Ref<ISBSSortingObject>& object) const {
  if (object) return Find(object->SortingId());
  const auto found = std::ranges::find(registered_, object, &SortingEntry::object);
  return found == registered_.end() ? nullptr : *found;
}

const OrderedSet<SortingEntry*>& SortingRegistry::Strip(int strip) const {
  static const OrderedSet<SortingEntry*> none;
  const auto found = strips_.find(strip);
  return found == strips_.end() ? none : found->second;
}

Overlaps OverlapFinder::CandidatesOf(const SortingEntry& entry) {
  const std::optional<Bounds> own = BoundsOf(entry);
  if (!own) return {};
  found_.clear();
  const double strip = StripOf(entry.object->GetWorldPosition(), stripWidth_);
  for (const double near : {strip - 1, strip, strip + 1}) {
    for (const auto& [other, bounds] : MeasuredStrip(FloorToInt(near))) {
      if (other == &entry || !Touch(*own, bounds)) continue;
      found_.push_back({other, CompareDepth(*entry.object, *other->object)});
    }
  }
  return found_;
}

const std::vector<OverlapFinder::Measured>& OverlapFinder::MeasuredStrip(int strip) {
  const auto [known, isNew] = strips_.try_emplace(strip);
  if (!isNew) return known->second;
  for (SortingEntry* entry : registry_.Strip(strip)) {
    if (const std::optional<Bounds> bounds = BoundsOf(*entry)) {
      known->second.push_back({entry, *bounds});
    }
  }
  return known->second;
}

}  // namespace Zelt::SimBuildSystemV2
