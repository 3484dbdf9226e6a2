#pragma once

#include <memory>
#include <string>

#include "engine/behavior/behavior_graph.h"
#include "engine/scene/component.h"

namespace Engine {

/// Runs a behaviour graph, one tick a frame while it is enabled. A node may end or restart the
/// agent that it runs on.
class BehaviorAgent : public Component {
 public:
  /// Ends what it runs and takes a copy of `graph`, with its variables as they are now.
  void SetGraph(const BehaviorGraph& graph);
  /// False, and no change, unless the graph declares a variable of that name and kind.
  bool SetVariable(const std::string& name, Blackboard::Value value);

  /// Runs the graph once through, with fresh nodes, from the next tick on.
  void Restart();
  /// Interrupts the nodes that are under way.
  void End();
  /// That of the root node; `Uninitialized` before its first tick and after `End`.
  NodeStatus Status() const { return root_ ? root_->Status() : NodeStatus::Uninitialized; }

  /// For the frame loop.
  static void TickAll();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { End(); }

  std::shared_ptr<BehaviorGraphAsset> asset_;
  std::shared_ptr<Blackboard> blackboard_ = std::make_shared<Blackboard>();
  std::shared_ptr<BehaviorNode> root_;
  bool startsNext_ = false;
};

}  // namespace Engine
