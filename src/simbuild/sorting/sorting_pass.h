#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/base/format.h"
#include "simbuild/sorting/overlap_finder.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"
#include "simbuild/sorting/sorting_state.h"

namespace Zelt::SimBuildSystemV2 {

/// One run of `Process`: rebuilds the sub-graphs around the dirty objects and the global lists.
/// While it exists, the controller refuses changes.
class SBSSortingControllerV2::Pass {
 public:
  explicit Pass(SBSSortingControllerV2& controller);
  ~Pass() { controller_.passRunning_ = false; }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

  /// Answers the entries whose `order` is to be applied.
  SortingEntries Run();

 private:
  bool IsInBatch(const SortingEntry& entry) const;
  void AddToBatch(SortingEntry& entry);
  void CollectBatch();
  void AddTouchedSubGraphs();
  /// Keeps the edges between an entry of the batch and those of its candidates that are in it.
  void NoteEdges(const SortingEntry& entry, const std::vector<Overlap>& candidates);
  DependencyGraph BuildGraph();

  void RebuildBatch();
  void CreateSubGraph(std::span<const int> nodes);
  TopologicalSort SortMembers(const SubGraph& subGraph, DependencyGraph graph) const;
  void OrderSubGraph(SubGraph& subGraph, DependencyGraph graph);

  void BuildGlobalLists();
  DependencyGraph GraphOfSubGraphs() const;
  void SortByPosition(TopologicalSort& sort) const;

  /// Formats only while debugging.
  template <class... Args>
  void Trace(std::string_view pattern, const Args&... args) const {
    if (controller_.EnableDebugLog) controller_.Trace(Engine::Format(pattern, args...));
  }
  void Warn(const std::string& message) const;

  /// A stretch of `edges_`; `first` is negative until the candidates have been looked for.
  struct EdgeRange {
    int first = -1;
    int size = 0;
  };

  SBSSortingControllerV2& controller_;
  SortingState& state_;
  int baseOrder_;
  OverlapFinder overlaps_;
  /// An entry's place in it is its node in the batch's graph.
  SortingEntries batch_;
  /// The ids of the sub-graphs that the batch replaces.
  std::unordered_set<int> touched_;
  /// In the order in which they were found, and for each node those that it found.
  DependencyGraph::Edges edges_;
  std::vector<EdgeRange> edgesOfNode_;
  SortingEntries ordered_;
};

}  // namespace Zelt::SimBuildSystemV2
