#pragma once

#include <functional>
#include <vector>

// The graph algorithms of the sorting controller. Nodes are numbered from 0, and wherever several
// are equally ready, the order of their lists decides.

namespace Zelt::SimBuildSystemV2 {

using NodeList = std::vector<int>;
/// For each node, without repeats, the nodes that it depends on, which must come before it.
using DependencyGraph = std::vector<NodeList>;

/// The sets of nodes that edges link in either direction, each in the order of a depth-first walk.
std::vector<NodeList> ConnectedGroups(const DependencyGraph& graph);

/// The part of `graph` among `members`, each numbered by its place in that list.
DependencyGraph Restricted(const DependencyGraph& graph, const NodeList& members);

/// Places each node after those that it depends on, first come first served.
class TopologicalSort {
 public:
  struct Edge {
    int dependent = 0;
    int dependency = 0;
    float length = 0;
  };
  using Distance = std::function<float(int, int)>;

  explicit TopologicalSort(DependencyGraph graph);

  /// Places the nodes that are ready or become so, at most `limit` of them.
  void PlaceReady(std::size_t limit = ~std::size_t{0});
  /// Cuts the longest edge between unplaced nodes and places what that frees, for as long as there
  /// is such an edge. Answers the cuts.
  std::vector<Edge> BreakCycles(const Distance& distance);
  /// Places the rest, whatever they depend on; equal ones by their numbers.
  void PlaceRemaining(const std::function<bool(int, int)>& comesFirst);

  bool IsComplete() const { return order_.size() == graph_.size(); }
  NodeList Remaining() const;
  const NodeList& Order() const { return order_; }
  /// Without the edges that were cut.
  const DependencyGraph& Graph() const { return graph_; }

 private:
  /// Its length is negative when there is none.
  Edge LongestRemainingEdge(const Distance& distance) const;
  void Place(int node);

  DependencyGraph graph_;
  std::vector<NodeList> dependents_;
  /// For each node, how many of its dependencies are not placed.
  std::vector<std::size_t> waitingFor_;
  std::vector<bool> placed_;
  NodeList order_;
};

}  // namespace Zelt::SimBuildSystemV2
