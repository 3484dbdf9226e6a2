#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "simbuild/sorting/ordered_set.h"
#include "simbuild/sorting/sbs_sorting_object.h"

namespace Zelt::SimBuildSystemV2 {

/// All that a sorting controller knows about one sorting id. It outlives the id's removal, since
/// sub-graphs and global edges may still name it.
struct SortingEntry {
  std::string id;
  /// Empty once it is removed or destroyed.
  Engine::Ref<ISBSSortingObject> object;
  /// Where it is filed; nothing once it is removed.
  std::optional<int> strip;
  /// 0 for none.
  int subGraph = 0;
  /// Everything that it has ever been in front of.
  std::vector<const SortingEntry*> globalDependencies;

  bool IsRegistered() const { return strip.has_value(); }
};

/// The objects of a sorting controller, filed in vertical strips of the world.
class SortingRegistry {
 public:
  /// Registers the object, or files it anew.
  void File(const Engine::Ref<ISBSSortingObject>& object, int strip);
  void Unregister(SortingEntry& entry);

  /// Null unless it is registered.
  SortingEntry* Find(const std::string& id) const;
  /// By its id or, if it is destroyed, by the handle.
  SortingEntry* Find(const Engine::Ref<ISBSSortingObject>& object) const;
  /// Of an id that has been registered at some time.
  SortingEntry& EntryOf(const std::string& id) const { return *byId_.at(id); }

  const OrderedSet<SortingEntry*>& Registered() const { return registered_; }
  /// With those that were removed.
  const std::deque<SortingEntry>& AllEntries() const { return entries_; }
  const OrderedSet<SortingEntry*>& Strip(int strip) const;

 private:
  void LeaveStrip(SortingEntry& entry);

  std::deque<SortingEntry> entries_;
  std::unordered_map<std::string, SortingEntry*> byId_;
  OrderedSet<SortingEntry*> registered_;
  std::unordered_map<int, OrderedSet<SortingEntry*>> strips_;
};

/// Finds what overlaps during one pass, in which nothing moves: each strip is measured once.
class OverlapFinder {
 public:
  explicit OverlapFinder(const SortingRegistry& registry) : registry_(registry) {}

  /// The others in `strip` and the two beside it whose colliders' bounds touch that of `entry`.
  const std::vector<SortingEntry*>& CandidatesOf(const SortingEntry& entry, int strip);

 private:
  struct Measured {
    SortingEntry* entry;
    Engine::Bounds bounds;
  };

  const std::vector<Measured>& MeasuredStrip(int strip);

  const SortingRegistry& registry_;
  std::unordered_map<int, std::vector<Measured>> strips_;
  std::unordered_map<const SortingEntry*, std::vector<SortingEntry*>> candidates_;
};

}  // namespace Zelt::SimBuildSystemV2
