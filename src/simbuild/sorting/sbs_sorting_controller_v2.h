#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gizmos.h"
#include "simbuild/sorting/sbs_sorting_controller.h"
#include "simbuild/sorting/sbs_sorting_object.h"

namespace Zelt::SimBuildSystemV2 {

struct SortingState;

/// Orders objects that overlap on the screen by which of them is in front of which.
///
/// Objects that are linked by overlaps form a sub-graph. Its members get the settings'
/// `TopoBaseSortingOrder` and 100 more for each place, on the entities' sorting layer. The gameplay
/// code tells the controller what has moved and calls `Process`, which redoes only the sub-graphs
/// that this touches. An object that is destroyed while registered overlaps nothing.
///
/// An object may call the controller when it is given its order; what it marks dirty waits for the
/// next pass. Changing the controller while it asks an object for its place is an error.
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

  SBSSortingControllerV2();

  /// Registers the object or notes its move. An empty sorting id is an error.
  void AddOrUpdate(const Engine::Ref<ISBSSortingObject>& object);
  /// It goes at the end of the next pass, in which it still takes part.
  void Remove(const Engine::Ref<ISBSSortingObject>& object);
  void MarkDirty(const std::string& sortingId);
  /// Leaves out those that are not registered.
  void MarkDirty(const Ids& sortingIds);
  /// After an error out of an object, what was left undone is still dirty.
  void Process();
  /// Forgets every object, sub-graph and edge.
  void ClearAll();

  bool HasDirtyObjects() const;
  bool IsEmpty() const;
  /// (k, k) for the k-th vertical strip of the world.
  Engine::Vec2i CalcSortingGridPos(Engine::Vec3 worldPosition) const;
  /// +1 when the first is in front, -1 when it is behind; else, or for an unknown id, 0.
  int CompareISBSSortingObjects(const std::string& id1, const std::string& id2) const;

  // The outcome of the last pass, as information. Each answer is a copy.

  /// By their ids, which count from 1.
  std::map<int, SortingSubGraph> SubGraphDic() const;
  std::vector<int> SubGraphTopoOrder() const;
  /// The local orders, one after another.
  Ids GlobalSortedList() const;

  void LogDynamicSortingOrderStatus() const;
  /// With `EnableDebugGizmos`: the sub-graphs, each in a colour of its own.
  void DrawGizmos(Engine::Gizmos& gizmos) const override;

 private:
  class Pass;

  void RefuseDuringPass() const;
  SortingState& StateToChange();
  void GiveDebugTexts() const;
  void Trace(const std::string& message) const;

  /// Shared with whatever is calling out to the objects, which may answer with `ClearAll`.
  std::shared_ptr<SortingState> state_;
  bool passRunning_ = false;
};

}  // namespace Zelt::SimBuildSystemV2
