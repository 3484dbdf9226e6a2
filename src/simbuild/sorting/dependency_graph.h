#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

// The graph algorithms of the sorting controller. Nodes are numbered from 0, and wherever several
// are equally ready, the order of their lists decides.

namespace Zelt::SimBuildSystemV2 {

using NodeList = std::vector<int>;

/// For each node, the nodes that it depends on, which must come before it. All the lists share one
/// block of memory.
class DependencyGraph {
 public:
  struct Edge {
    int dependent = 0;
    int dependency = 0;
  };
  using Edges = std::vector<Edge>;

  /// The lists keep the order of `edges`, without repeats.
  DependencyGraph(std::size_t nodeCount, const Edges& edges);

  int NodeCount() const { return static_cast<int>(lists_.size()); }
  std::span<const int> DependenciesOf(int node) const {
    return std::span(nodes_).subspan(lists_[node].first, lists_[node].size);
  }
  /// Node by node.
  Edges AllEdges() const;
  DependencyGraph Reversed() const;

  void Erase(Edge edge);

 private:
  struct List {
    int first = 0;
    int size = 0;
  };

  template <class Predicate>
  void EraseIf(int node, Predicate predicate);

  std::vector<List> lists_;
  NodeList nodes_;
};

/// The sets of nodes that edges link in either direction.
class ConnectedGroups {
 public:
  /// `graph` must outlive it.
  explicit ConnectedGroups(const DependencyGraph& graph);

  int Count() const { return static_cast<int>(starts_.size()) - 1; }
  /// In the order of a depth-first walk.
  std::span<const int> MembersOf(int group) const;
  /// The group's part of the graph, each member numbered by its place in the group.
  DependencyGraph GraphOf(int group) const;

 private:
  const DependencyGraph& graph_;
  /// Group after group; `starts_` tells where each begins, and where the last ends.
  NodeList members_;
  std::vector<int> starts_ = {0};
  /// By node, within its group.
  std::vector<int> places_;
};

/// Places each node after those that it depends on, first come first served.
class TopologicalSort {
 public:
  struct Cut {
    DependencyGraph::Edge edge;
    float length = 0;
  };
  using Distance = std::function<float(int, int)>;

  explicit TopologicalSort(DependencyGraph graph);

  /// Places the nodes that are ready or become so, at most `limit` of them.
  void PlaceReady(std::size_t limit = ~std::size_t{0});
  /// Cuts the longest edge between unplaced nodes and places what that frees, for as long as there
  /// is such an edge. Of equal ones, the first node's first comes first. `distance` is asked once
  /// for each edge, and an edge of a negative or no length is not cut.
  std::vector<Cut> BreakCycles(const Distance& distance);
  /// Places the rest, whatever they depend on; equal ones by their numbers.
  void PlaceRemaining(const std::function<bool(int, int)>& comesFirst);

  bool IsComplete() const { return std::ssize(order_) == graph_.NodeCount(); }
  NodeList Remaining() const;
  const NodeList& Order() const { return order_; }
  /// Without the edges that were cut.
  const DependencyGraph& Graph() const { return graph_; }

 private:
  /// The edges between unplaced nodes, longest first, each measured once.
  class LongestEdges {
   public:
    LongestEdges(const TopologicalSort& sort, const Distance& distance);
    /// Nothing once no edge of 0 or longer is left.
    std::optional<Cut> Next();

   private:
    struct Measured {
      Cut cut;
      /// Among all the edges, node by node.
      std::size_t place = 0;
    };

    /// Whether `a` is cut after `b`: the heap keeps the first at its top.
    static bool ComesLater(const Measured& a, const Measured& b);

    const TopologicalSort& sort_;
    std::vector<Measured> heap_;
  };

  void PlaceFrom(NodeList queue, std::size_t limit = ~std::size_t{0});
  void Place(int node);

  DependencyGraph graph_;
  DependencyGraph reversed_;
  /// For each node, how many of its dependencies are not placed.
  std::vector<std::size_t> waitingFor_;
  std::vector<bool> placed_;
  NodeList order_;
};

}  // namespace Zelt::SimBuildSystemV2
