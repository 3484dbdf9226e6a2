#include "simbuild/sorting/dependency_graph.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Zelt::SimBuildSystemV2 {

std::vector<NodeList> ConnectedGroups(const DependencyGraph& graph) {
  std::vector<NodeList> neighbours(graph.size());
  for (int node = 0; node < std::ssize(graph); ++node) {
    for (const int dependency : graph[node]) {
      neighbours[node].push_back(dependency);
      neighbours[dependency].push_back(node);
    }
  }

  std::vector<NodeList> groups;
  std::vector<bool> visited(graph.size());
  NodeList stack;
  const auto reach = [&](int node) {
    if (!visited[node]) stack.push_back(node);
    visited[node] = true;
  };
  for (int start = 0; start < std::ssize(graph); ++start) {
    if (visited[start]) continue;
    NodeList& group = groups.emplace_back();
    reach(start);
    while (!stack.empty()) {
      group.push_back(stack.back());
      stack.pop_back();
      std::ranges::for_each(neighbours[group.back()], reach);
    }
  }
  return groups;
}

DependencyGraph Restricted(const DependencyGraph& graph, const NodeList& members) {
  std::unordered_map<int, int> placeOf;
  for (int place = 0; const int member : members) placeOf[member] = place++;
  DependencyGraph restricted;
  for (const int member : members) {
    NodeList& dependencies = restricted.emplace_back();
    for (const int dependency : graph[member]) {
      if (placeOf.contains(dependency)) dependencies.push_back(placeOf[dependency]);
    }
  }
  return restricted;
}

TopologicalSort::TopologicalSort(DependencyGraph graph)
    : graph_(std::move(graph)), dependents_(graph_.size()), placed_(graph_.size()) {
  for (int node = 0; node < std::ssize(graph_); ++node) {
    waitingFor_.push_back(graph_[node].size());
    for (const int dependency : graph_[node]) dependents_[dependency].push_back(node);
  }
}

void TopologicalSort::PlaceReady(std::size_t limit) {
  NodeList queue = Remaining();
  std::erase_if(queue, [this](int node) { return waitingFor_[node] > 0; });
  for (std::size_t next = 0; next < std::min(queue.size(), limit); ++next) {
    Place(queue[next]);
    for (const int dependent : dependents_[queue[next]]) {
      if (--waitingFor_[dependent] == 0) queue.push_back(dependent);
    }
  }
}

std::vector<TopologicalSort::Edge> TopologicalSort::BreakCycles(const Distance& distance) {
  std::vector<Edge> cuts;
  for (Edge edge; (edge = LongestRemainingEdge(distance)).length >= 0;) {
    std::erase(graph_[edge.dependent], edge.dependency);
    std::erase(dependents_[edge.dependency], edge.dependent);
    --waitingFor_[edge.dependent];
    cuts.push_back(edge);
    PlaceReady();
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
  for (int node = 0; node < std::ssize(graph_); ++node) {
    if (!placed_[node]) remaining.push_back(node);
  }
  return remaining;
}

TopologicalSort::Edge TopologicalSort::LongestRemainingEdge(const Distance& distance) const {
  Edge longest{.length = -1};
  for (const int node : Remaining()) {
    for (const int dependency : graph_[node]) {
      if (placed_[dependency]) continue;
      const float length = distance(node, dependency);
      if (length > longest.length) longest = {node, dependency, length};
    }
  }
  return longest;
}

void TopologicalSort::Place(int node) {
  placed_[node] = true;
  order_.push_back(node);
}

}  // namespace Zelt::SimBuildSystemV2
