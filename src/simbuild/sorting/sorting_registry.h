#pragma once

#include <tsl/ordered_map.h>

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
  /// Its place in the batch of the last pass that it took part in.
  int node = 0;
  /// Everything that it has ever been in front of.
  std::vector<const SortingEntry*> globalDependencies;

  bool IsRegistered() const { return strip.has_value(); }
};

/// The number of the vertical strip that a world position lies in.
int StripOf(Engine::Vec3 position, int stripWidth);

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
  tsl::ordered_map<std::string, SortingEntry*> byId_;
  OrderedSet<SortingEntry*> registered_;
  std::unordered_map<int, OrderedSet<SortingEntry*>> strips_;
};

struct Overlap {
  SortingEntry* other = nullptr;
  /// `CompareDepth` against the other, taken while both objects are still in the processor's cache.
  int depth = 0;
};
using Overlaps = std::vector<Overlap>;

/// Finds what overlaps during one pass, in which nothing moves: each strip is measured once.
class OverlapFinder {
 public:
  OverlapFinder(const SortingRegistry& registry, int stripWidth)
      : registry_(registry), stripWidth_(stripWidth) {}

  /// The others whose colliders' bounds touch that of `entry`, among those filed in the strip where
  /// it now is and in the two beside it.
  Overlaps CandidatesOf(const SortingEntry& entry);

 private:
  struct Measured {
    SortingEntry* entry;
    Engine::Bounds bounds;
  };

  const std::vector<Measured>& MeasuredStrip(int strip);

  const SortingRegistry& registry_;
  int stripWidth_;
  /// Grows once, so that each answer is a single allocation.
  Overlaps found_;
  std::unordered_map<int, std::vector<Measured>> strips_;
};

}  // namespace Zelt::SimBuildSystemV2
