/*
 * Works out new orders for the dirty objects and for whatever they touch. `Run` gathers a batch
 * from the dirty entries, their overlaps and the full membership of the sub-graphs concerned, and
 * builds a graph in which the one in front depends on the one behind. Connected groups become new
 * sub-graphs, each sorted from back to front, and then the sub-graphs are sorted among themselves.
 * Entries carry their batch index in `node`, and the steps rely on the batch being complete before
 * the graph is built. The orders are returned, not applied.
 */
#include "simbuild/sorting/sorting_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "boot/services/log.h"
#include "engine/base/text.h"
#include "simbuild/sbs_global_setting_v2.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
namespace Log = Quarn::GameFramework::Log;

namespace {

constexpr double kOrderStep = 100;
constexpr std::size_t kMostDequeues = 10000;

/// (y, x) in the world; what is not there, or nowhere, comes last.
using PositionKey = std::pair<float, float>;
constexpr PositionKey kNowhere(std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::infinity());

PositionKey PositionKeyOf(const SortingEntry& entry) {
  if (!entry.object) return kNowhere;
  const Vec3 position = entry.object->GetWorldPosition();
  // A NaN in either coordinate makes the sum NaN. Such a key would break the strict ordering that
  // sorting relies on, so it is replaced.
  return std::isnan(position.x + position.y) ? kNowhere : PositionKey(position.y, position.x);
}

// The horizontal and vertical distances added up: (1, 5) and (4, 3) are 5 apart.
float DistanceBetween(const SortingEntry& a, const SortingEntry& b) {
  if (!a.object || !b.object) return 0;
  const Vec3 apart = glm::abs(a.object->RealSortingPoint() - b.object->RealSortingPoint());
  return apart.x + apart.y;
}

/// Adds the edges of `graph`, which is among the members, to the global ones.
void RecordGlobalEdges(SubGraph& subGraph, const DependencyGraph& graph) {
  for (int place = 0; place < graph.NodeCount(); ++place) {
    // The list carries over from earlier passes. An older edge that now leads into another
    // sub-graph becomes an outer dependency, which later orders the sub-graphs; new edges are
    // added without duplicates.
    SortingEntries& known = subGraph.members[place]->globalDependencies;
    for (SortingEntry* earlier : known) {
      if (earlier->subGraph != subGraph.id) subGraph.outerDependencies.push_back(earlier);
    }
    known.reserve(graph.DependenciesOf(place).size());
    for (const int dependency : graph.DependenciesOf(place)) {
      SortingEntry* back = subGraph.members[dependency];
      if (std::ranges::find(known, back) == known.end()) known.push_back(back);
    }
  }
}

}  // namespace

SBSSortingControllerV2::Pass::Pass(SBSSortingControllerV2& controller)
    : controller_(controller),
      state_(controller.StateToChange()),
      baseOrder_(SBSGlobalSettingV2::Required(&controller).TopoBaseSortingOrder),
      overlaps_(state_.registry, SBSGlobalSettingV2::Required().SortingGridSize) {
  // Raised last: if an initialiser throws, no destructor runs for this object, so the flag must
  // not be up yet.
  controller_.passRunning_ = true;
}

SortingEntries SBSSortingControllerV2::Pass::Run() {
  CollectBatch();
  AddTouchedSubGraphs();
  // Should an object throw from here on, the next pass redoes the whole batch.
  for (SortingEntry* entry : batch_) state_.registry.MarkDirty(*entry);
  // The batch is empty when no dirty entry is registered. The lists are still rebuilt and the
  // dirty set cleared, or `Process` would find the same entries again.
  if (!batch_.empty()) RebuildBatch();
  BuildGlobalLists();
  state_.registry.ClearDirty();
  return std::move(ordered_);
}

bool SBSSortingControllerV2::Pass::IsInBatch(const SortingEntry& entry) const {
  // `node` may be left over from an earlier pass, so the index alone proves nothing; the slot must
  // hold this very entry.
  return entry.node < std::ssize(batch_) && batch_[entry.node] == &entry;
}

void SBSSortingControllerV2::Pass::AddToBatch(SortingEntry& entry) {
  if (IsInBatch(entry)) return;
  entry.node = static_cast<int>(batch_.size());
  batch_.push_back(&entry);
  // Keeps the ranges parallel to the batch. A fresh range counts as not yet noted.
  edgesOfNode_.emplace_back();
}

void SBSSortingControllerV2::Pass::CollectBatch() {
  for (SortingEntry* entry : state_.registry.Dirty()) {
    if (!entry->IsRegistered()) continue;
    AddToBatch(*entry);
    const std::vector<Overlap>& candidates = overlaps_.CandidatesOf(*entry);
    // The candidates must be in the batch before `NoteEdges`, which drops overlaps with entries
    // outside it.
    for (const Overlap& overlap : candidates) AddToBatch(*overlap.other);
    NoteEdges(*entry, candidates);
  }
}

void SBSSortingControllerV2::Pass::AddTouchedSubGraphs() {
  // Walks a copy, because `AddToBatch` appends to the batch. The entries it adds need no visit, as
  // their sub-graph is already in `touched_`.
  for (const SortingEntry* entry : SortingEntries(batch_)) {
    const SubGraph* subGraph = state_.SubGraphOf(*entry);
    if (!subGraph || !touched_.insert(subGraph->id).second) continue;
    for (SortingEntry* member : subGraph->members) AddToBatch(*member);
  }
}

void SBSSortingControllerV2::Pass::NoteEdges(const SortingEntry& entry,
                                             const std::vector<Overlap>& candidates) {
  const auto first = static_cast<int>(edges_.size());
  for (const auto& [other, depth] : candidates) {
    if (!IsInBatch(*other)) continue;
    // The front entry depends on the back one, so the back one is placed first and gets the lower
    // order. A depth of 0 gives no edge, and such an overlap does not link the two.
    if (depth > 0) edges_.push_back({entry.node, other->node});
    if (depth < 0) edges_.push_back({other->node, entry.node});
  }
  // Stored even when nothing was added: with five edges before and none new the range is (5, 0),
  // which no longer reads as unnoted.
  edgesOfNode_[entry.node] = {first, static_cast<int>(edges_.size()) - first};
}

// Dirty entries noted their edges while the batch was gathered; the others do so here, once it is
// complete. The edges are then copied out node by node, so their order follows the batch and not
// the time of noting.
DependencyGraph SBSSortingControllerV2::Pass::BuildGraph() {
  DependencyGraph::Edges inBatchOrder;
  inBatchOrder.reserve(edges_.size());
  for (int node = 0; node < std::ssize(batch_); ++node) {
    const EdgeRange& range = edgesOfNode_[node];
    if (range.first < 0) NoteEdges(*batch_[node], overlaps_.CandidatesOf(*batch_[node]));
    // Taken only now, since `NoteEdges` may have moved the edges and has just filled in the range.
    const auto found = std::span(edges_).subspan(range.first, range.size);
    inBatchOrder.insert(inBatchOrder.end(), found.begin(), found.end());
  }
  return {batch_.size(), inBatchOrder};
}

void SBSSortingControllerV2::Pass::RebuildBatch() {
  Trace("重建子图，对象数量: {0}", batch_.size());
  const DependencyGraph graph = BuildGraph();
  if (controller_.EnableDebugLog) Trace("构建依赖图完成，总依赖数: {0}", graph.AllEdges().size());

  std::vector<SubGraph>& subGraphs = state_.subGraphs;
  // The old sub-graphs go only after the graph is built, so an object that throws during that step
  // leaves them in place.
  std::erase_if(subGraphs, [&](const SubGraph& old) { return touched_.contains(old.id); });
  const std::size_t kept = subGraphs.size();
  const ConnectedGroups groups(graph);
  // All new sub-graphs must exist before the first is ordered. `RecordGlobalEdges` compares
  // sub-graph ids, which would be out of date for later groups, and another insertion could move
  // the list under the reference in use.
  for (int group = 0; group < groups.Count(); ++group) CreateSubGraph(groups.MembersOf(group));

  ordered_.reserve(batch_.size());
  for (int group = 0; group < groups.Count(); ++group) {
    OrderSubGraph(subGraphs[kept + group], groups.GraphOf(group));
  }
}

void SBSSortingControllerV2::Pass::CreateSubGraph(std::span<const int> nodes) {
  SubGraph& subGraph = state_.subGraphs.emplace_back();
  // Counts up before use, so 0 stays free to mean that an entry has no sub-graph.
  subGraph.id = ++state_.lastSubGraphId;
  subGraph.members.reserve(nodes.size());
  // Members keep the order of `nodes`, because the group's graph refers to them by that place.
  for (const int node : nodes) subGraph.members.emplace_back(batch_[node])->subGraph = subGraph.id;
  Trace("创建子图 {0}，成员数: {1}", subGraph.id, nodes.size());
}

TopologicalSort SBSSortingControllerV2::Pass::SortMembers(const SubGraph& subGraph,
                                                          DependencyGraph graph) const {
  TopologicalSort sort(std::move(graph));
  sort.PlaceReady(kMostDequeues);
  if (sort.IsComplete()) return sort;

  Warn(Format("子图 {0} 存在循环依赖", subGraph.id));
  const SortingEntries& members = subGraph.members;
  const auto distance = [&](int a, int b) { return DistanceBetween(*members[a], *members[b]); };
  for (const auto& [edge, length] : sort.BreakCycles(distance)) {
    Trace("断开循环依赖: {0} -> {1}, 距离: {2:F2}", members[edge.dependent]->id,
          members[edge.dependency]->id, length);
  }
  // Lowest y first, then x. The id settles equal positions, so the result does not depend on the
  // order of the members.
  const auto key = [&](int node) {
    return std::pair(PositionKeyOf(*members[node]), std::string_view(members[node]->id));
  };
  sort.PlaceRemaining([&](int a, int b) { return key(a) < key(b); });
  return sort;
}

void SBSSortingControllerV2::Pass::OrderSubGraph(SubGraph& subGraph, DependencyGraph graph) {
  // Comes first because the graph is moved away in the next step. The global edges therefore
  // include those that are cut to break a cycle.
  RecordGlobalEdges(subGraph, graph);
  const TopologicalSort sort = SortMembers(subGraph, std::move(graph));
  subGraph.localDependencies = sort.Graph().AllEdges();
  subGraph.localOrder.reserve(subGraph.members.size());
  for (int place = 0; const int node : sort.Order()) {
    SortingEntry& member = *subGraph.localOrder.emplace_back(subGraph.members[node]);
    // A base of 5000 gives 5000, 5100, 5200 and so on. An unregistered member still uses up a
    // place, though its order is not handed out.
    member.order = FloorToInt(baseOrder_ + kOrderStep * place++);
    if (!member.IsRegistered()) continue;
    ordered_.push_back(&member);
    Trace(subGraph.members.size() == 1 ? "单成员子图 {0}，对象 {1}"
                                       : "子图 {0}，对象 {1} DynamicSortingOrder = {2}",
          subGraph.id, member.id, place);
  }
  if (controller_.EnableDebugLog) {
    Trace("子图 {0} 排序完成，顺序: {1}", subGraph.id, Join(IdsOf(subGraph.localOrder), ","));
  }
}

void SBSSortingControllerV2::Pass::BuildGlobalLists() {
  TopologicalSort sort(GraphOfSubGraphs());
  sort.PlaceReady();
  if (!sort.IsComplete()) SortByPosition(sort);

  SortingEntries& sorted = state_.globalSortedList;
  sorted.clear();
  state_.subGraphTopoOrder.clear();
  for (const int node : sort.Order()) {
    const SubGraph& subGraph = state_.subGraphs[node];
    state_.subGraphTopoOrder.push_back(subGraph.id);
    sorted.insert(sorted.end(), subGraph.localOrder.begin(), subGraph.localOrder.end());
  }
  for (SortingEntry* entry : state_.registry.Registered()) {
    // Entries without a sub-graph get the bare base order on each pass, whether or not they were
    // in the batch.
    if (entry->subGraph != 0) continue;
    ordered_.emplace_back(entry)->order = baseOrder_;
    if (state_.subGraphs.empty()) continue;
    sorted.push_back(entry);
    Trace("孤立对象 {0} DynamicSortingOrder = 1", entry->id);
  }
  if (!state_.subGraphs.empty()) Trace("全局排序完成，总对象数: {0}", sorted.size());
}

/// A sub-graph's node is its place in the state's list.
DependencyGraph SBSSortingControllerV2::Pass::GraphOfSubGraphs() const {
  const std::vector<SubGraph>& subGraphs = state_.subGraphs;
  DependencyGraph::Edges edges;
  for (int node = 0; node < std::ssize(subGraphs); ++node) {
    for (const SortingEntry* back : subGraphs[node].outerDependencies) {
      // `SubGraphOf` points into the same list, so the difference is the node. As the dependencies
      // are kept as entries, they lead to the sub-graph an entry is in now.
      edges.push_back({node, static_cast<int>(state_.SubGraphOf(*back) - subGraphs.data())});
    }
  }
  return {subGraphs.size(), edges};
}

void SBSSortingControllerV2::Pass::SortByPosition(TopologicalSort& sort) const {
  // A sub-graph is placed by its lowest member: with (y, x) keys (3, 1) and (2, 5) it counts as
  // (2, 5). Those already placed keep `kNowhere`, as they are not compared.
  std::vector<PositionKey> lowest(state_.subGraphs.size(), kNowhere);
  for (const int node : sort.Remaining()) {
    for (const SortingEntry* member : state_.subGraphs[node].members) {
      lowest[node] = std::min(lowest[node], PositionKeyOf(*member));
    }
  }
  sort.PlaceRemaining([&](int a, int b) { return lowest[a] < lowest[b]; });
  Warn("子图间存在循环依赖，按位置排序补全");
}

void SBSSortingControllerV2::Pass::Warn(const std::string& message) const {
  if (controller_.EnableDebugLog) Log::Warning("[SortingController] " + message);
}

}  // namespace Zelt::SimBuildSystemV2
