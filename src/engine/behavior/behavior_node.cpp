/*
 * Drives a tree of nodes through start, tick and end, and keeps the registry of node types by id.
 * Start and Tick both go through Run, which calls the virtual step and stores what it reports; an
 * outcome goes on to End, which interrupts the children before OnEnd. A parent notices a finished
 * child in its own Tick.
 */
#include "engine/behavior/behavior_node.h"

#include <map>
#include <utility>

#include "engine/base/console.h"

namespace Engine {
namespace {

// Built on first use, so registrations made during static initialisation find it ready.
std::map<std::string, NodeType>& NodeTypes() {
  static std::map<std::string, NodeType> types;
  return types;
}

}  // namespace

void BehaviorNode::Start() {
  // Does nothing on a fresh node; one started again while under way gets its OnEnd before the new
  // OnStart.
  End(NodeStatus::Interrupted);
  status_ = NodeStatus::Running;
  Run(&BehaviorNode::OnStart);
}

void BehaviorNode::Tick() {
  bool woken = false;
  // Children tick first, so a Waiting parent goes on in the same tick in which a child ends.
  for (const auto& child : children_) {
    if (!child->IsUnderWay()) continue;
    child->Tick();
    woken = woken || !child->IsUnderWay();
  }
  if (status_ == NodeStatus::Running || (status_ == NodeStatus::Waiting && woken)) {
    Run(&BehaviorNode::OnUpdate);
  }
}

void BehaviorNode::Run(NodeStatus (BehaviorNode::*step)()) {
  // Stays Failure when the step throws, because the assignment is then never reached.
  NodeStatus reported = NodeStatus::Failure;
  CallGuarded([&] { reported = (this->*step)(); });
  if (!IsUnderWay()) return;  // the step has ended its own graph
  if (reported == NodeStatus::Running || reported == NodeStatus::Waiting) {
    status_ = reported;
  } else {
    End(reported);
  }
}

void BehaviorNode::End(NodeStatus outcome) {
  if (!IsUnderWay()) return;
  // Set before the calls below, so that an End reached again from OnEnd returns at once.
  status_ = outcome;
  for (const auto& child : children_) child->End(NodeStatus::Interrupted);
  CallGuarded([this] { OnEnd(); });
}

NodeStatus CompositeNode::ChildStatus(int index) const { return At(children_, index)->Status(); }

NodeStatus CompositeNode::StartChild(int index) {
  if (!IsUnderWay()) return NodeStatus::Interrupted;
  At(children_, index)->Start();
  return ChildStatus(index);
}

NodeStatus CompositeNode::OutcomeOrWaiting(NodeStatus status) {
  return status == NodeStatus::Success || status == NodeStatus::Failure ? status
                                                                        : NodeStatus::Waiting;
}

void NodeType::Register(NodeType nodeType) {
  const std::string id = nodeType.description.id;
  NodeTypes().insert_or_assign(id, std::move(nodeType));
}

const NodeType* NodeType::Find(const std::string& id) {
  const auto found = NodeTypes().find(id);
  return found == NodeTypes().end() ? nullptr : &found->second;
}

std::vector<const NodeType*> NodeType::All() {
  std::vector<const NodeType*> all;
  for (const auto& [id, type] : NodeTypes()) all.push_back(&type);
  return all;
}

}  // namespace Engine
