/*
 * Keeps one lasting entry per sorting id and files the registered ones by vertical strip. Removal
 * takes two steps: a scheduled entry stays registered and findable until ApplyPendingRemovals
 * runs, and filing it again before then cancels the removal.
 */
#include "simbuild/sorting/sorting_registry.h"

#include <algorithm>
#include <utility>

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

std::vector<std::string> IdsOf(const SortingEntries& entries) {
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  for (const SortingEntry* entry : entries) ids.push_back(entry->id);
  return ids;
}

int StripOf(Vec3 position, int stripWidth) {
  // Rounds down, so with a width of 10 an x of -5 lies in strip -1, not 0.
  return stripWidth == 0 ? 0 : FloorToInt(position.x / static_cast<float>(stripWidth));
}

SortingEntry& SortingRegistry::EntryOf(const std::string& id) {
  if (const auto known = byId_.find(id); known != byId_.end()) return *known->second;
  SortingEntry& entry = entries_.emplace_back(SortingEntry{.id = id});
  // The key views the entry's own string, which stays put because a deque never moves elements
  // when it grows at the end.
  byId_[entry.id] = &entry;
  return entry;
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

void SortingRegistry::File(SortingEntry& entry, const Ref<ISBSSortingObject>& object, int strip) {
  // Tested before LeaveStrip empties `strip`; afterwards a refiled entry would look new and be
  // listed twice.
  if (!entry.IsRegistered()) registered_.push_back(&entry);
  LeaveStrip(entry);
  entry.object = object;
  entry.strip = strip;
  entry.removalPending = false;
  strips_[strip].push_back(&entry);
}

std::span<SortingEntry* const> SortingRegistry::Strip(int strip) const {
  const auto found = strips_.find(strip);
  if (found == strips_.end()) return {};
  return found->second;
}

void SortingRegistry::LeaveStrip(SortingEntry& entry) {
  if (const std::optional<int> strip = std::exchange(entry.strip, {})) {
    std::erase(strips_[*strip], &entry);
  }
}

void SortingRegistry::MarkDirty(SortingEntry& entry) {
  if (!std::exchange(entry.dirty, true)) dirty_.push_back(&entry);
}

void SortingRegistry::ClearDirty() {
  for (SortingEntry* entry : dirty_) entry->dirty = false;
  dirty_.clear();
}

void SortingRegistry::ScheduleRemoval(SortingEntry& entry) {
  if (!std::exchange(entry.removalPending, true)) scheduled_.push_back(&entry);
}

void SortingRegistry::ApplyPendingRemovals() {
  if (scheduled_.empty()) return;
  for (SortingEntry* entry : std::exchange(scheduled_, {})) {
    // Skips removals taken back by File, and the second mention of an entry that was scheduled,
    // refiled and scheduled again.
    if (!std::exchange(entry->removalPending, false)) continue;
    LeaveStrip(*entry);
    entry->object = nullptr;
  }
  std::erase_if(registered_, [](const SortingEntry* entry) { return !entry->IsRegistered(); });
}

}  // namespace Zelt::SimBuildSystemV2
