#pragma once

#include <tsl/ordered_set.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gizmos.h"
#include "simbuild/sorting/sbs_sorting_controller.h"
#include "simbuild/sorting/sorting_registry.h"

namespace Zelt::SimBuildSystemV2 {

/// Orders objects that overlap on the screen by which of them is in front of which.
///
/// Objects that are linked by overlaps form a sub-graph. Its members get the settings'
/// `TopoBaseSortingOrder` and 100 more for each place, on the entities' sorting layer. The gameplay
/// code tells the controller what has moved and calls `Process`, which redoes only the sub-graphs
/// that this touches. An object that is destroyed while registered overlaps nothing.
class SBSSortingControllerV2 : public SBSSortingControllerBase, public Engine::GizmoSource {
 public:
  using Ids = std::vector<std::string>;
  using Colliders = std::vector<Engine::Ref<Engine::Collider2D>>;

  struct SortingSubGraph {
    int Id = 0;
    Ids Members;
    /// From the back to the front.
    Ids LocalOrder;
    /// For each member, those that it is in front of.
    std::map<std::string, Ids> LocalDependencies;
  };

  /// Kept for the gameplay code; the controller never calls it.
  std::function<Colliders(Colliders)> FuncFilterOverlapResults;

  /// Registers the object or notes its move. An empty sorting id is an error.
  void AddOrUpdate(const Engine::Ref<ISBSSortingObject>& object);
  /// It goes at the end of the next pass, in which it still takes part.
  void Remove(const Engine::Ref<ISBSSortingObject>& object);
  void MarkDirty(const std::string& sortingId);
  /// Leaves out those that are not registered.
  void MarkDirty(const Ids& sortingIds);
  void Process();
  /// Forgets everything but the pending removals.
  void ClearAll();

  bool HasDirtyObjects() const { return !dirty_.empty(); }
  bool IsEmpty() const { return registry_.Registered().empty(); }
  /// (k, k) for the k-th vertical strip of the world.
  Engine::Vec2i CalcSortingGridPos(Engine::Vec3 worldPosition) const;
  /// +1 when the first is in front, -1 when it is behind; else, or for an unknown id, 0.
  int CompareISBSSortingObjects(const std::string& id1, const std::string& id2) const;

  // The outcome of the last pass, as information.

  /// By their ids, which count from 1.
  const std::map<int, SortingSubGraph>& SubGraphDic() const { return subGraphs_; }
  const std::vector<int>& SubGraphTopoOrder() const { return subGraphTopoOrder_; }
  /// The local orders, one after another.
  const Ids& GlobalSortedList() const { return globalSortedList_; }

  void LogDynamicSortingOrderStatus() const;
  /// With `EnableDebugGizmos`: the sub-graphs, each in a colour of its own.
  void DrawGizmos(Engine::Gizmos& gizmos) const override;

 private:
  class Pass;
  using IdSet = tsl::ordered_set<std::string>;

  /// Empty unless it is registered and alive.
  Engine::Ref<ISBSSortingObject> ObjectOf(const std::string& id) const;
  /// Null when it is in none.
  const SortingSubGraph* SubGraphOf(const SortingEntry& entry) const;
  void ApplyPendingRemovals();
  void GiveDebugTexts() const;
  void Trace(const std::string& message) const;

  SortingRegistry registry_;
  std::map<int, SortingSubGraph> subGraphs_;
  int lastSubGraphId_ = 0;
  std::vector<int> subGraphTopoOrder_;
  Ids globalSortedList_;
  IdSet dirty_;
  OrderedSet<std::string> pendingRemovals_;
};

}  // namespace Zelt::SimBuildSystemV2
