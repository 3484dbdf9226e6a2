/*
 * Runs each enabled agent's node tree from `TickAll`. `Restart` builds the tree, the next tick
 * starts it and later ones advance it, until `End` drops it.
 */
#include "engine/behavior/behavior_agent.h"

#include <utility>

#include "engine/base/active_list.h"
#include "engine/base/error.h"

namespace Engine {
namespace {

ActiveList<BehaviorAgent> agents;

}  // namespace

ENGINE_REGISTER_TYPE(BehaviorAgent);

void BehaviorAgent::SetGraph(const BehaviorGraph& graph) {
  End();
  asset_ = graph.asset_;
  // A copy, so that `SetVariable` leaves the graph's own variables alone.
  blackboard_ = std::make_shared<Blackboard>(graph.variables_);
}

bool BehaviorAgent::SetVariable(const std::string& name, Blackboard::Value value) {
  return blackboard_->Set(name, std::move(value));
}

void BehaviorAgent::Restart() {
  End();
  root_ = Require(asset_, "the agent's graph").CreateNodes(blackboard_);
  startsNext_ = true;
}

void BehaviorAgent::End() {
  // Cleared first, so that a node which calls `End` again finds nothing to end.
  if (const auto root = std::exchange(root_, nullptr)) root->End(NodeStatus::Interrupted);
}

void BehaviorAgent::TickAll() {
  agents.ForEach([](BehaviorAgent& agent) {
    const std::shared_ptr<BehaviorNode> root = agent.root_;  // a node may make the agent drop it
    if (!root) return;
    // Reset before `Start`, so that a restart made during it still counts.
    if (std::exchange(agent.startsNext_, false)) {
      root->Start();
    } else {
      root->Tick();
    }
  });
}

void BehaviorAgent::OnEnable() { agents.Add(*this); }

void BehaviorAgent::OnDisable() { agents.Remove(*this); }

}  // namespace Engine
