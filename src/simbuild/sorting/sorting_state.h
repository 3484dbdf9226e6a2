#pragma once

#include <vector>

#include "simbuild/sorting/dependency_graph.h"
#include "simbuild/sorting/sorting_registry.h"

namespace Zelt::SimBuildSystemV2 {

/// Entries that are linked by overlaps.
struct SubGraph {
  int id = 0;
  SortingEntries members;
  /// From the back to the front.
  SortingEntries localOrder;
  /// Between places in `members`, without those that were cut to break a cycle.
  DependencyGraph::Edges localDependencies;
  /// The members' global dependencies in other sub-graphs.
  SortingEntries outerDependencies;
};

/// What a sorting controller keeps from pass to pass. It names objects by their entries, so that a
/// pass neither looks up nor copies an id.
struct SortingState {
  SortingRegistry registry;
  /// By rising id.
  std::vector<SubGraph> subGraphs;
  int lastSubGraphId = 0;
  std::vector<int> subGraphTopoOrder;
  SortingEntries globalSortedList;

  /// Null when it is in none.
  const SubGraph* SubGraphOf(const SortingEntry& entry) const;
};

}  // namespace Zelt::SimBuildSystemV2
