#pragma once

#include <deque>
#include <optional>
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
  std::vector<Assignment> Run(const IdSet& dirty);

 private:
  using Entries = std::vector<SortingEntry*>;

  bool IsInBatch(const SortingEntry& entry) const;
  void AddToBatch(SortingEntry& entry);
  /// Of an entry of the batch; found once.
  const Overlaps& CandidatesOf(const SortingEntry& entry);
  void CollectBatch(const IdSet& dirty);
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
  /// An entry's place in it is its node in the batch's graph.
  Entries batch_;
  /// By node. A deque, so that the batch can grow while one of them is walked.
  std::deque<std::optional<Overlaps>> candidates_;
  std::vector<Assignment> assignments_;
};

}  // namespace Zelt::SimBuildSystemV2
