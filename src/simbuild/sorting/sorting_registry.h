#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "simbuild/sorting/sbs_sorting_object.h"

namespace Zelt::SimBuildSystemV2 {

struct SortingEntry;
using SortingEntries = std::vector<SortingEntry*>;

/// All that a sorting controller knows about one sorting id. It outlives the id's removal, since
/// sub-graphs and global edges may still name it.
struct SortingEntry {
  std::string id;
  /// Empty once it is removed or destroyed.
  Engine::Ref<ISBSSortingObject> object;
  /// Where it is filed; nothing unless it is registered.
  std::optional<int> strip;
  /// 0 for none.
  int subGraph = 0;
  /// Its place in the batch of the last pass that it took part in.
  int node = 0;
  /// The sorting order that that pass found.
  int order = 0;
  bool dirty = false;
  bool removalPending = false;
  /// Everything that it has ever been in front of.
  SortingEntries globalDependencies;

  bool IsRegistered() const { return strip.has_value(); }
};

std::vector<std::string> IdsOf(const SortingEntries& entries);

/// The number of the vertical strip that a world position lies in.
int StripOf(Engine::Vec3 position, int stripWidth);

/// The objects of a sorting controller, filed in vertical strips of the world, and what is to be
/// done with them in the next pass. Every list is in the order of insertion.
class SortingRegistry {
 public:
  /// Made when first asked for, and at the same address from then on.
  SortingEntry& EntryOf(const std::string& id);
  /// Null unless it is registered.
  SortingEntry* Find(const std::string& id) const;
  /// By its id or, if it is destroyed, by the handle.
  SortingEntry* Find(const Engine::Ref<ISBSSortingObject>& object) const;

  /// Registers the object, or files it anew and takes back its removal.
  void File(SortingEntry& entry, const Engine::Ref<ISBSSortingObject>& object, int strip);
  const SortingEntries& Registered() const { return registered_; }
  std::span<SortingEntry* const> Strip(int strip) const;

  void MarkDirty(SortingEntry& entry);
  const SortingEntries& Dirty() const { return dirty_; }
  void ClearDirty();

  void ScheduleRemoval(SortingEntry& entry);
  void ApplyPendingRemovals();

 private:
  void LeaveStrip(SortingEntry& entry);

  std::deque<SortingEntry> entries_;
  /// The keys are the entries' own ids.
  std::unordered_map<std::string_view, SortingEntry*> byId_;
  SortingEntries registered_;
  std::unordered_map<int, SortingEntries> strips_;
  SortingEntries dirty_;
  /// Also those whose removal was taken back.
  SortingEntries scheduled_;
};

}  // namespace Zelt::SimBuildSystemV2
