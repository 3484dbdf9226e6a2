/*
 * Reads a behaviour graph from an authored file and builds runnable nodes from it. `FromFile`
 * declares the variables and lets `ReadPlan` follow the names from the root into a tree of plans,
 * each with a node that only holds field values. `CreateNode` later copies those values into fresh
 * nodes, so one asset can serve many runs. Each record must be reached exactly once.
 */
#include "engine/behavior/behavior_graph.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Bounds the recursion of `ReadPlan`. The root has depth 0, so a node at depth 200 still passes
// and one at 201 is refused.
constexpr int kMaxDepth = 200;

}  // namespace

/// The records of "nodes", found by name, and whether the tree has reached each yet.
struct BehaviorGraphAsset::Nodes {
  struct Node {
    std::string name;
    AuthoredValue record;
    bool used = false;
  };

  explicit Nodes(const AuthoredValue& nodes) {
    for (auto& [name, record] : nodes.Members()) inOrder.push_back({std::move(name), record});
    byName.reserve(inOrder.size());
    // Points into `inOrder`, which must not grow or be reordered from here on.
    for (Node& node : inOrder) byName.push_back(&node);
    std::ranges::sort(byName, {}, &Node::name);
  }

  Node* Find(const std::string& name) {
    const auto found = std::ranges::lower_bound(byName, name, {}, &Node::name);
    // The search gives the first name that is not less than the wanted one, so it may be a
    // different name.
    return found == byName.end() || (*found)->name != name ? nullptr : *found;
  }

  std::vector<Node> inOrder;  // of the file
  std::vector<Node*> byName;
};

std::shared_ptr<BehaviorGraphAsset> BehaviorGraphAsset::FromFile(const AssetFile& file) {
  const AuthoredValue top = AuthoredValue::Parse(file);
  top.AllowOnly({"variables", "root", "nodes"});

  auto graph = std::make_shared<BehaviorGraphAsset>();
  if (const auto variables = top.Find("variables")) {
    for (const auto& [name, value] : variables->Members()) {
      graph->variables_.Declare(name, Blackboard::ReadValue(value));
    }
  }
  Nodes nodes(top.Member("nodes"));
  graph->root_ = ReadPlan(top.Member("root"), nodes, 0);
  // Goes in the order of the file, so the first unreached record there is the one reported.
  for (const Nodes::Node& node : nodes.inOrder) {
    if (!node.used) node.record.Fail("the root does not lead to this node");
  }
  return graph;
}

BehaviorGraphAsset::Plan BehaviorGraphAsset::ReadPlan(const AuthoredValue& name, Nodes& nodes,
                                                      int depth) {
  const std::string text = name.AsText();
  Nodes::Node* const node = nodes.Find(text);
  if (!node) name.Fail("unknown node \"" + text + "\"");
  if (node->used) name.Fail("\"" + text + "\" closes a cycle, or has a second parent");
  if (depth > kMaxDepth) name.Fail("nested too deeply");
  // Marked before the children are read: a child that names one of its ancestors then finds it
  // used, and a cycle ends in an error instead of endless recursion.
  node->used = true;
  const AuthoredValue& record = node->record;

  const AuthoredValue id = record.Member("node");
  const NodeType* nodeType = NodeType::Find(id.AsText());
  if (!nodeType) id.Fail("unknown node type \"" + id.AsText() + "\"");
  Plan plan{.type = nodeType->type, .fields = nodeType->type->create()};
  // The cast to `void*` gives the address of the complete object, whatever the position of its
  // base class.
  plan.type->fields().Read(dynamic_cast<void*>(plan.fields.get()), record, {"node", "children"});

  if (const auto children = record.Find("children")) {
    if (!dynamic_cast<CompositeNode*>(plan.fields.get())) {
      children->Fail("an action has no children");
    }
    for (const AuthoredValue& child : children->Items()) {
      plan.children.push_back(ReadPlan(child, nodes, depth + 1));
    }
  }
  return plan;
}

std::shared_ptr<BehaviorNode> BehaviorGraphAsset::CreateNode(
    const Plan& plan, const std::shared_ptr<const Blackboard>& blackboard) {
  auto node = std::static_pointer_cast<BehaviorNode>(plan.type->create());
  plan.type->fields().Copy(dynamic_cast<void*>(node.get()), dynamic_cast<void*>(plan.fields.get()),
                           {});
  node->blackboard_ = blackboard;
  // Every node of the tree shares the one blackboard.
  for (const Plan& child : plan.children) node->children_.push_back(CreateNode(child, blackboard));
  return node;
}

// Without an asset the graph has no variables. Otherwise it gets a copy of its own, and changes to
// it do not reach the asset.
BehaviorGraph::BehaviorGraph(std::shared_ptr<BehaviorGraphAsset> asset)
    : asset_(std::move(asset)), variables_(asset_ ? asset_->Variables() : Blackboard()) {}

void ReadAuthored(const AuthoredValue& from, BehaviorGraph& to) {
  to = BehaviorGraph(ReadAs<std::shared_ptr<BehaviorGraphAsset>>(from));
}

FieldKind FieldKindOf(std::type_identity<BehaviorGraph> /*graph*/) {
  return KindOfValue<std::shared_ptr<BehaviorGraphAsset>>();
}

// Only the asset is written; variables changed in this copy are not.
std::string WriteAuthored(const BehaviorGraph& from) { return WriteAuthored(from.asset_); }

}  // namespace Engine
