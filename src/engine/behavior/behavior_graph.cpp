#include "engine/behavior/behavior_graph.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

constexpr int kMaxDepth = 200;

}  // namespace

std::shared_ptr<BehaviorGraphAsset> BehaviorGraphAsset::FromFile(const AssetFile& file) {
  const AuthoredValue top = AuthoredValue::Parse(file);
  top.AllowOnly({"variables", "root", "nodes"});

  auto graph = std::make_shared<BehaviorGraphAsset>();
  if (const auto variables = top.Find("variables")) {
    for (const auto& [name, value] : variables->Members()) {
      graph->variables_.Declare(name, Blackboard::ReadValue(value));
    }
  }
  std::vector<std::string> used;
  graph->root_ = ReadPlan(top.Member("root"), used, 0);
  for (const auto& [name, record] : top.Member("nodes").Members()) {
    if (std::ranges::count(used, name) == 0) record.Fail("the root does not lead to this node");
  }
  return graph;
}

BehaviorGraphAsset::Plan BehaviorGraphAsset::ReadPlan(const AuthoredValue& name,
                                                      std::vector<std::string>& used, int depth) {
  const std::optional<AuthoredValue> record = name.Top().Member("nodes").Find(name.AsText());
  if (!record) name.Fail("unknown node \"" + name.AsText() + "\"");
  if (std::ranges::count(used, name.AsText()) > 0) {
    name.Fail("\"" + name.AsText() + "\" closes a cycle, or has a second parent");
  }
  if (depth > kMaxDepth) name.Fail("nested too deeply");
  used.push_back(name.AsText());

  const AuthoredValue id = record->Member("node");
  const NodeType* nodeType = NodeType::Find(id.AsText());
  if (!nodeType) id.Fail("unknown node type \"" + id.AsText() + "\"");
  Plan plan{.type = nodeType->type, .fields = nodeType->type->create()};
  plan.type->fields().Read(dynamic_cast<void*>(plan.fields.get()), *record, {"node", "children"});

  if (const auto children = record->Find("children")) {
    if (!dynamic_cast<CompositeNode*>(plan.fields.get())) {
      children->Fail("an action has no children");
    }
    for (const AuthoredValue& child : children->Items()) {
      plan.children.push_back(ReadPlan(child, used, depth + 1));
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
  for (const Plan& child : plan.children) node->children_.push_back(CreateNode(child, blackboard));
  return node;
}

BehaviorGraph::BehaviorGraph(std::shared_ptr<BehaviorGraphAsset> asset)
    : asset_(std::move(asset)), variables_(asset_ ? asset_->Variables() : Blackboard()) {}

void ReadAuthored(const AuthoredValue& from, BehaviorGraph& to) {
  to = BehaviorGraph(ReadAs<std::shared_ptr<BehaviorGraphAsset>>(from));
}

FieldKind FieldKindOf(std::type_identity<BehaviorGraph> /*graph*/) {
  return KindOfValue<std::shared_ptr<BehaviorGraphAsset>>();
}

std::string WriteAuthored(const BehaviorGraph& from) { return WriteAuthored(from.asset_); }

}  // namespace Engine
