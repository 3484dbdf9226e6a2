#pragma once

#include <tsl/ordered_set.h>

#include <string_view>
#include <vector>

#include "engine/base/format.h"
#include "simbuild/sorting/dependency_graph.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"

namespace Zelt::SimBuildSystemV2 {

/// One run of `Process`: rebuilds the sub-graphs around the dirty objects and the global lists.
class SBSSortingControllerV2::Pass {
 public:
  struct Assignment {
    Engine::Ref<ISBSSortingObject> object;
    int order = 0;
  };

  explicit Pass(SBSSortingControllerV2& controller);

  /// Answers the orders to apply.
  std::vector<Assignment> Run(const OrderedSet<std::string>& dirty);

 private:
  using Entries = std::vector<SortingEntry*>;
  /// An entry's place in the batch is its node in the batch's graph.
  using Batch = tsl::ordered_set<SortingEntry*, std::hash<SortingEntry*>, std::equal_to<>,
                                 std::allocator<SortingEntry*>, Entries>;

  const Entries& CandidatesOf(const SortingEntry& entry);
  void CollectBatch(const OrderedSet<std::string>& dirty);
  void DissolveTouchedSubGraphs();
  void RebuildBatch();
  DependencyGraph BuildGraph();
  Entries EntriesOf(const NodeList& nodes) const;
  SortingSubGraph& CreateSubGraph(const Entries& members);
  TopologicalSort SortMembers(int subGraphId, const Entries& members, DependencyGraph graph) const;
  void OrderSubGraph(SortingSubGraph& subGraph, const Entries& members, DependencyGraph graph);

  void BuildGlobalLists();
  DependencyGraph GraphOf(const std::vector<const SortingSubGraph*>& subGraphs) const;
  void SortByPosition(TopologicalSort& sort,
                      const std::vector<const SortingSubGraph*>& subGraphs) const;

  /// Formats only while debugging.
  template <class... Args>
  void Trace(std::string_view pattern, const Args&... args) const {
    if (controller_.EnableDebugLog) controller_.Trace(Engine::Format(pattern, args...));
  }
  void Warn(const std::string& message) const;

  SBSSortingControllerV2& controller_;
  int baseOrder_;
  OverlapFinder overlaps_;
  Batch batch_;
  std::vector<Assignment> assignments_;
};

}  // namespace Zelt::SimBuildSystemV2
