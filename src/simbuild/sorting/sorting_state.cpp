/*
 * Finds the sub-graph that an entry belongs to.
 */
#include "simbuild/sorting/sorting_state.h"

#include <algorithm>

namespace Zelt::SimBuildSystemV2 {

const SubGraph* SortingState::SubGraphOf(const SortingEntry& entry) const {
  // Binary search, so `subGraphs` must stay sorted by id.
  const auto found = std::ranges::lower_bound(subGraphs, entry.subGraph, {}, &SubGraph::id);
  return found != subGraphs.end() && found->id == entry.subGraph ? &*found : nullptr;
}

}  // namespace Zelt::SimBuildSystemV2
