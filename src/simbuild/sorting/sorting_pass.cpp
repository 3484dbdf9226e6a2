#include "simbuild/sorting/sorting_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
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

PositionKey PositionKeyOf(const Ref<ISBSSortingObject>& object) {
  if (!object) return kNowhere;
  const Vec3 position = object->GetWorldPosition();
  return std::isnan(position.x + position.y) ? kNowhere : PositionKey(position.y, position.x);
}

float DistanceBetween(const SortingEntry& a, const SortingEntry& b) {
  if (!a.object || !b.object) return 0;
  const Vec3 apart = glm::abs(a.object->RealSortingPoint() - b.object->RealSortingPoint());
  return apart.x + apart.y;
}

template <class T>
void AppendOnce(std::vector<T>& list, std::type_identity_t<T> item) {
  if (std::ranges::find(list, item) == list.end()) list.push_back(item);
}

std::vector<std::string> IdsOf(const NodeList& nodes, const std::vector<SortingEntry*>& entries) {
  std::vector<std::string> ids;
  ids.reserve(nodes.size());
  for (const int node : nodes) ids.push_back(entries[node]->id);
  return ids;
}

}  // namespace

SBSSortingControllerV2::Pass::Pass(SBSSortingControllerV2& controller)
    : controller_(controller),
      baseOrder_(SBSGlobalSettingV2::Required(&controller).TopoBaseSortingOrder),
      overlaps_(controller.registry_, SBSGlobalSettingV2::Required().SortingGridSize) {}

auto SBSSortingControllerV2::Pass::Run(const IdSet& dirty) -> std::vector<Assignment> {
  CollectBatch(dirty);
  DissolveTouchedSubGraphs();
  if (!batch_.empty()) RebuildBatch();
  BuildGlobalLists();
  return std::move(assignments_);
}

bool SBSSortingControllerV2::Pass::IsInBatch(const SortingEntry& entry) const {
  return entry.node < std::ssize(batch_) && batch_[entry.node] == &entry;
}

void SBSSortingControllerV2::Pass::AddToBatch(SortingEntry& entry) {
  if (IsInBatch(entry)) return;
  entry.node = static_cast<int>(batch_.size());
  batch_.push_back(&entry);
  candidates_.emplace_back();
}

const Overlaps& SBSSortingControllerV2::Pass::CandidatesOf(const SortingEntry& entry) {
  std::optional<Overlaps>& known = candidates_[entry.node];
  return known ? *known : known.emplace(overlaps_.CandidatesOf(entry));
}

void SBSSortingControllerV2::Pass::CollectBatch(const IdSet& dirty) {
  for (const std::string& id : dirty) {
    SortingEntry* entry = controller_.registry_.Find(id);
    if (!entry) continue;
    AddToBatch(*entry);
    for (const Overlap& overlap : CandidatesOf(*entry)) AddToBatch(*overlap.other);
  }
}

/// Their members join the batch.
void SBSSortingControllerV2::Pass::DissolveTouchedSubGraphs() {
  for (const SortingEntry* entry : Entries(batch_)) {
    const auto dissolved = controller_.subGraphs_.extract(entry->subGraph);
    if (!dissolved) continue;
    for (const std::string& id : dissolved.mapped().Members) {
      AddToBatch(controller_.registry_.EntryOf(id));
    }
  }
}

void SBSSortingControllerV2::Pass::RebuildBatch() {
  Trace("重建子图，对象数量: {0}", batch_.size());
  assignments_.reserve(batch_.size());
  const DependencyGraph graph = BuildGraph();
  const std::vector<NodeList> groups = ConnectedGroups(graph);
  std::vector<SortingSubGraph*> created;
  created.reserve(groups.size());
  for (const NodeList& group : groups) created.push_back(&CreateSubGraph(EntriesOf(group)));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    OrderSubGraph(*created[i], EntriesOf(groups[i]), Restricted(graph, groups[i]));
  }
}

DependencyGraph SBSSortingControllerV2::Pass::BuildGraph() {
  DependencyGraph graph(batch_.size());
  const auto link = [&](int front, int back) {
    AppendOnce(graph[front], back);
    AppendOnce(batch_[front]->globalDependencies, batch_[back]);
  };
  for (const SortingEntry* entry : batch_) {
    for (const auto& [other, depth] : CandidatesOf(*entry)) {
      if (!IsInBatch(*other)) continue;
      if (depth > 0) link(entry->node, other->node);
      if (depth < 0) link(other->node, entry->node);
    }
  }

  std::size_t edges = 0;
  for (const NodeList& dependencies : graph) edges += dependencies.size();
  Trace("构建依赖图完成，总依赖数: {0}", edges);
  return graph;
}

auto SBSSortingControllerV2::Pass::EntriesOf(const NodeList& nodes) const -> Entries {
  Entries entries;
  entries.reserve(nodes.size());
  for (const int node : nodes) entries.push_back(batch_[node]);
  return entries;
}

auto SBSSortingControllerV2::Pass::CreateSubGraph(const Entries& members) -> SortingSubGraph& {
  const int id = ++controller_.lastSubGraphId_;
  SortingSubGraph& subGraph = controller_.subGraphs_[id];
  subGraph.Id = id;
  subGraph.Members.reserve(members.size());
  for (SortingEntry* member : members) {
    member->subGraph = id;
    subGraph.Members.push_back(member->id);
  }
  Trace("创建子图 {0}，成员数: {1}", id, members.size());
  return subGraph;
}

TopologicalSort SBSSortingControllerV2::Pass::SortMembers(int subGraphId, const Entries& members,
                                                          DependencyGraph graph) const {
  TopologicalSort sort(std::move(graph));
  sort.PlaceReady(kMostDequeues);
  if (sort.IsComplete()) return sort;

  Warn(Format("子图 {0} 存在循环依赖", subGraphId));
  const auto distance = [&](int a, int b) { return DistanceBetween(*members[a], *members[b]); };
  for (const auto& [front, back, length] : sort.BreakCycles(distance)) {
    Trace("断开循环依赖: {0} -> {1}, 距离: {2:F2}", members[front]->id, members[back]->id, length);
  }
  const auto key = [&](int node) {
    return std::pair(PositionKeyOf(members[node]->object), std::string_view(members[node]->id));
  };
  sort.PlaceRemaining([&](int a, int b) { return key(a) < key(b); });
  return sort;
}

void SBSSortingControllerV2::Pass::OrderSubGraph(SortingSubGraph& subGraph, const Entries& members,
                                                 DependencyGraph graph) {
  const TopologicalSort sort = SortMembers(subGraph.Id, members, std::move(graph));
  subGraph.LocalOrder = IdsOf(sort.Order(), members);
  for (int place = 0; place < std::ssize(members); ++place) {
    const int node = sort.Order()[place];
    const SortingEntry& member = *members[node];
    subGraph.LocalDependencies[member.id] = IdsOf(sort.Graph()[node], members);
    if (!member.object) continue;
    assignments_.push_back({member.object, FloorToInt(baseOrder_ + kOrderStep * place)});
    Trace(members.size() == 1 ? "单成员子图 {0}，对象 {1}"
                              : "子图 {0}，对象 {1} DynamicSortingOrder = {2}",
          subGraph.Id, member.id, place + 1);
  }
  Trace("子图 {0} 排序完成，顺序: {1}", subGraph.Id, Join(subGraph.LocalOrder, ","));
}

void SBSSortingControllerV2::Pass::BuildGlobalLists() {
  std::vector<const SortingSubGraph*> subGraphs;
  subGraphs.reserve(controller_.subGraphs_.size());
  for (const auto& [id, subGraph] : controller_.subGraphs_) subGraphs.push_back(&subGraph);
  TopologicalSort sort(GraphOf(subGraphs));
  sort.PlaceReady();
  if (!sort.IsComplete()) SortByPosition(sort, subGraphs);

  Ids& sorted = controller_.globalSortedList_;
  sorted.clear();
  controller_.subGraphTopoOrder_.clear();
  for (const int node : sort.Order()) {
    const SortingSubGraph& subGraph = *subGraphs[node];
    controller_.subGraphTopoOrder_.push_back(subGraph.Id);
    sorted.insert(sorted.end(), subGraph.LocalOrder.begin(), subGraph.LocalOrder.end());
  }
  for (const SortingEntry* entry : controller_.registry_.Registered()) {
    if (entry->subGraph != 0) continue;
    assignments_.push_back({entry->object, baseOrder_});
    if (subGraphs.empty()) continue;
    sorted.push_back(entry->id);
    Trace("孤立对象 {0} DynamicSortingOrder = 1", entry->id);
  }
  if (!subGraphs.empty()) Trace("全局排序完成，总对象数: {0}", sorted.size());
}

/// The global edges that lead from one sub-graph to another. `subGraphs` is by rising id.
DependencyGraph SBSSortingControllerV2::Pass::GraphOf(
    const std::vector<const SortingSubGraph*>& subGraphs) const {
  const auto nodeOf = [&](const SortingEntry& entry) {
    const auto found =
        std::ranges::lower_bound(subGraphs, entry.subGraph, {}, &SortingSubGraph::Id);
    return static_cast<int>(found - subGraphs.begin());
  };
  DependencyGraph graph(subGraphs.size());
  for (const SortingEntry& front : controller_.registry_.AllEntries()) {
    for (const SortingEntry* back : front.globalDependencies) {
      if (back->subGraph != front.subGraph) AppendOnce(graph[nodeOf(front)], nodeOf(*back));
    }
  }
  return graph;
}

void SBSSortingControllerV2::Pass::SortByPosition(
    TopologicalSort& sort, const std::vector<const SortingSubGraph*>& subGraphs) const {
  std::vector<PositionKey> lowest(subGraphs.size(), kNowhere);
  for (const int node : sort.Remaining()) {
    for (const std::string& id : subGraphs[node]->Members) {
      lowest[node] = std::min(lowest[node], PositionKeyOf(controller_.ObjectOf(id)));
    }
  }
  sort.PlaceRemaining([&](int a, int b) { return lowest[a] < lowest[b]; });
  Warn("子图间存在循环依赖，按位置排序补全");
}

void SBSSortingControllerV2::Pass::Warn(const std::string& message) const {
  if (controller_.EnableDebugLog) Log::Warning("[SortingController] " + message);
}

}  // namespace Zelt::SimBuildSystemV2
