#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/behavior/behavior_node.h"
#include "engine/behavior/blackboard.h"
#include "engine/content/asset.h"

namespace Engine {

/// A graph file: variables with their first values, and a tree of named nodes. "node" is a node
/// type's id, such as "sequence" or "parallel"; the other members are that type's fields.
///
///     {"variables": {"Who": 0},
///      "root": "visit",
///      "nodes": {
///        "visit": {"node": "sequence", "children": ["walk"]},
///        "walk": {"node": "4a33b7...", "CharIndex": {"variable": "Who"}, "MoveSpeed": 1.5}}}
class BehaviorGraphAsset : public Asset {
 public:
  static std::shared_ptr<BehaviorGraphAsset> FromFile(const AssetFile& file);

  const Blackboard& Variables() const { return variables_; }
  /// A fresh tree of nodes that read `blackboard`.
  std::shared_ptr<BehaviorNode> CreateNodes(
      const std::shared_ptr<const Blackboard>& blackboard) const {
    return CreateNode(root_, blackboard);
  }

 private:
  struct Plan {
    const TypeInfo* type = nullptr;
    std::shared_ptr<Authored> fields;
    std::vector<Plan> children;
  };

  struct Nodes;

  static Plan ReadPlan(const AuthoredValue& name, Nodes& nodes, int depth);
  static std::shared_ptr<BehaviorNode> CreateNode(
      const Plan& plan, const std::shared_ptr<const Blackboard>& blackboard);

  Blackboard variables_;
  Plan root_;
};

/// A graph with its own values for the variables. It is a value: each clone of a template that
/// holds one, and each agent that is given one, has its own. Authored as the graph file's address.
class BehaviorGraph {
 public:
  BehaviorGraph() = default;
  explicit BehaviorGraph(std::shared_ptr<BehaviorGraphAsset> asset);

  explicit operator bool() const { return asset_ != nullptr; }

  const Blackboard& Variables() const { return variables_; }
  /// False, and no change, unless the graph declares a variable of that name and kind.
  bool SetVariable(const std::string& name, Blackboard::Value value) {
    return variables_.Set(name, std::move(value));
  }

 private:
  friend class BehaviorAgent;
  friend std::string WriteAuthored(const BehaviorGraph& from);

  std::shared_ptr<BehaviorGraphAsset> asset_;
  Blackboard variables_;
};

void ReadAuthored(const AuthoredValue& from, BehaviorGraph& to);
FieldKind FieldKindOf(std::type_identity<BehaviorGraph> /*graph*/);
std::string WriteAuthored(const BehaviorGraph& from);

}  // namespace Engine
