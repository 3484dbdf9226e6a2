/*
 * Splits a dependency graph into its connected groups and orders nodes after their dependencies,
 * cutting edges where cycles prevent that. The sort keeps the graph, its reverse and a count of
 * unplaced dependencies for each node in step. Call `PlaceReady` without a limit before
 * `BreakCycles`, or edges outside any cycle may be cut; `PlaceRemaining` comes last, since it
 * ignores edges and leaves the counts alone.
 */
#include "simbuild/sorting/dependency_graph.h"

#include <algorithm>
#include <utility>

namespace Zelt::SimBuildSystemV2 {
namespace {

constexpr int kNone = -1;

// With the reverse of each edge added, a walk along dependencies also reaches dependents. If the
// graph already has both directions, the constructor drops the repeats.
DependencyGraph BothWays(const DependencyGraph& graph) {
  const DependencyGraph::Edges edges = graph.AllEdges();
  DependencyGraph::Edges links;
  links.reserve(2 * edges.size());
  for (const auto [from, to] : edges) links.insert(links.end(), {{from, to}, {to, from}});
  return {static_cast<std::size_t>(graph.NodeCount()), links};
}

}  // namespace

template <class Predicate>
void DependencyGraph::EraseIf(int node, Predicate predicate) {
  // The kept nodes move to the front in their old order and only the list's size shrinks. `nodes_`
  // keeps its length, so the other lists stay where they are.
  const auto list = std::span(nodes_).subspan(lists_[node].first, lists_[node].size);
  lists_[node].size -= static_cast<int>(std::ranges::remove_if(list, predicate).size());
}

DependencyGraph::DependencyGraph(std::size_t nodeCount, const Edges& edges)
    : lists_(nodeCount), nodes_(edges.size()) {
  // Counts each list, turns the counts into starts, then fills the lists. For three nodes and the
  // edges 0 to 2, 2 to 1 and 0 to 1, the sizes are 2, 0, 1, the starts 0, 2, 2, and `nodes_`
  // becomes 2, 1, 1.
  for (const Edge edge : edges) ++lists_[edge.dependent].size;
  for (int first = 0; List & list : lists_) {
    list.first = first;
    // The size goes back to 0 because the next loop uses it as the list's write position.
    first += std::exchange(list.size, 0);
  }
  for (const Edge edge : edges) {
    List& list = lists_[edge.dependent];
    nodes_[list.first + list.size++] = edge.dependency;
  }

  // Remembers for each node the last list it was seen in, so a repeat shows up without a search
  // and nothing needs clearing between lists. `kNone` equals no node, as they count from 0.
  NodeList lastListedBy(nodeCount, kNone);
  for (int node = 0; node < NodeCount(); ++node) {
    EraseIf(node, [&](int other) { return std::exchange(lastListedBy[other], node) == node; });
  }
}

DependencyGraph::Edges DependencyGraph::AllEdges() const {
  Edges edges;
  edges.reserve(nodes_.size());
  for (int node = 0; node < NodeCount(); ++node) {
    for (const int dependency : DependenciesOf(node)) edges.push_back({node, dependency});
  }
  return edges;
}

DependencyGraph DependencyGraph::Reversed() const {
  Edges edges = AllEdges();
  for (Edge& edge : edges) std::swap(edge.dependent, edge.dependency);
  return {lists_.size(), edges};
}

void DependencyGraph::Erase(Edge edge) {
  EraseIf(edge.dependent, [&](int other) { return other == edge.dependency; });
}

ConnectedGroups::ConnectedGroups(const DependencyGraph& graph)
    : graph_(graph), places_(graph.NodeCount()) {
  const DependencyGraph links = BothWays(graph);
  std::vector<bool> visited(places_.size());
  NodeList stack;
  // Marking a node when it is pushed, not when it is popped, keeps it from entering the stack
  // twice.
  const auto reach = [&](int node) {
    if (!visited[node]) stack.push_back(node);
    visited[node] = true;
  };

  members_.reserve(places_.size());
  for (int start = 0; start < graph.NodeCount(); ++start) {
    if (visited[start]) continue;
    reach(start);
    for (int place = 0; !stack.empty(); ++place) {
      const int node = members_.emplace_back(stack.back());
      stack.pop_back();
      places_[node] = place;
      std::ranges::for_each(links.DependenciesOf(node), reach);
    }
    // The end of this group is also the start of the next, so `starts_` has one element more than
    // there are groups.
    starts_.push_back(static_cast<int>(members_.size()));
  }
}

std::span<const int> ConnectedGroups::MembersOf(int group) const {
  return std::span(members_).subspan(starts_[group], starts_[group + 1] - starts_[group]);
}

DependencyGraph ConnectedGroups::GraphOf(int group) const {
  DependencyGraph::Edges edges;
  for (const int member : MembersOf(group)) {
    for (const int dependency : graph_.DependenciesOf(member)) {
      // A dependency is in the same group as its dependent, so both places count from the same
      // start. In a group with the members 4 and 7, the edge 4 to 7 becomes 0 to 1.
      edges.push_back({places_[member], places_[dependency]});
    }
  }
  return {MembersOf(group).size(), edges};
}

// `graph_` is declared first and so initialized first; the other members must read it and not the
// parameter, which has been moved from.
TopologicalSort::TopologicalSort(DependencyGraph graph)
    : graph_(std::move(graph)),
      reversed_(graph_.Reversed()),
      waitingFor_(graph_.NodeCount()),
      placed_(graph_.NodeCount()) {
  order_.reserve(placed_.size());
  for (int node = 0; node < graph_.NodeCount(); ++node) {
    waitingFor_[node] = graph_.DependenciesOf(node).size();
  }
}

void TopologicalSort::PlaceReady(std::size_t limit) {
  NodeList queue = Remaining();
  std::erase_if(queue, [this](int node) { return waitingFor_[node] > 0; });
  PlaceFrom(std::move(queue), limit);
}

void TopologicalSort::PlaceFrom(NodeList queue, std::size_t limit) {
  // The queue grows during the loop, so its size is read anew each round. With the edges 1 to 0
  // and 2 to 1 and a limit of 2, nodes 0 and 1 are placed; node 2 is ready but left for a later
  // `PlaceReady`.
  for (std::size_t next = 0; next < std::min(queue.size(), limit); ++next) {
    Place(queue[next]);
    for (const int dependent : reversed_.DependenciesOf(queue[next])) {
      if (--waitingFor_[dependent] == 0) queue.push_back(dependent);
    }
  }
}

std::vector<TopologicalSort::Cut> TopologicalSort::BreakCycles(const Distance& distance) {
  std::vector<Cut> cuts;
  // Until the first cut, a limit may have left nodes that are ready; from then on, only the
  // dependent of a cut can become so.
  bool readyPlaced = false;
  for (LongestEdges longest(*this, distance); const std::optional<Cut> cut = longest.Next();) {
    const auto [dependent, dependency] = cut->edge;
    graph_.Erase(cut->edge);
    // If the reverse kept the edge, placing the dependency later would lower the dependent's count
    // a second time, and an unsigned 0 would wrap around.
    reversed_.Erase({dependency, dependent});
    --waitingFor_[dependent];
    cuts.push_back(*cut);
    if (!std::exchange(readyPlaced, true)) {
      PlaceReady();
    } else if (waitingFor_[dependent] == 0) {
      PlaceFrom({dependent});
    }
  }
  return cuts;
}

void TopologicalSort::PlaceRemaining(const std::function<bool(int, int)>& comesFirst) {
  NodeList remaining = Remaining();
  std::ranges::sort(remaining,
                    [&](int a, int b) { return comesFirst(a, b) || (!comesFirst(b, a) && a < b); });
  for (const int node : remaining) Place(node);
}

NodeList TopologicalSort::Remaining() const {
  NodeList remaining;
  remaining.reserve(placed_.size() - order_.size());
  for (int node = 0; node < graph_.NodeCount(); ++node) {
    if (!placed_[node]) remaining.push_back(node);
  }
  return remaining;
}

TopologicalSort::LongestEdges::LongestEdges(const TopologicalSort& sort, const Distance& distance)
    : sort_(sort) {
  const DependencyGraph::Edges edges = sort.graph_.AllEdges();
  for (std::size_t place = 0; place < edges.size(); ++place) {
    const auto [dependent, dependency] = edges[place];
    if (sort.placed_[dependent] || sort.placed_[dependency]) continue;
    // Only an edge of 0 or longer is cut, and a length of NaN is none.
    const float length = distance(dependent, dependency);
    if (length >= 0) heap_.push_back({{edges[place], length}, place});
  }
  std::ranges::make_heap(heap_, ComesLater);
}

std::optional<TopologicalSort::Cut> TopologicalSort::LongestEdges::Next() {
  while (!heap_.empty()) {
    std::ranges::pop_heap(heap_, ComesLater);
    const Cut cut = heap_.back().cut;
    heap_.pop_back();
    // Nodes may have been placed since the heap was built, so outdated edges are dropped here
    // instead of being searched for after each cut.
    if (sort_.placed_[cut.edge.dependent] || sort_.placed_[cut.edge.dependency]) continue;
    return cut;
  }
  return std::nullopt;
}

bool TopologicalSort::LongestEdges::ComesLater(const Measured& a, const Measured& b) {
  // Lengths 3, 5 and 5 at places 0, 1 and 2 come out as places 1, 2, 0.
  return a.cut.length < b.cut.length || (a.cut.length == b.cut.length && a.place > b.place);
}

void TopologicalSort::Place(int node) {
  placed_[node] = true;
  order_.push_back(node);
}

}  // namespace Zelt::SimBuildSystemV2
