// The composite nodes that every graph can use. Graph files reach them by id, so they need no
// header.

#include "engine/behavior/behavior_node.h"

namespace Engine {
namespace {

// Runs through children that succeed at once within a single call. If the first two of three
// succeed in their start step and the third reports Running, OnStart leaves next_ at 3 and the
// node waits.
class SequenceNode : public CompositeNode {
  NodeStatus OnStart() override {
    next_ = 0;
    return GoOnAfter(NodeStatus::Success);
  }

  // The node only waits after starting a child, so next_ is at least 1 here.
  NodeStatus OnUpdate() override { return GoOnAfter(ChildStatus(next_ - 1)); }

  NodeStatus GoOnAfter(NodeStatus status) {
    while (status == NodeStatus::Success && next_ < ChildCount()) status = StartChild(next_++);
    return OutcomeOrWaiting(status);
  }

  int next_ = 0;
};

ENGINE_REGISTER_NODE(SequenceNode, .displayName = "Sequence",
                     .description = "Runs its children one after another, until one fails.",
                     .category = "Flow", .id = "sequence");

class ParallelNode : public CompositeNode {
  NodeStatus OnStart() override {
    for (int i = 0; i < ChildCount(); ++i) {
      // Later children are then never started, and End interrupts the ones already under way.
      if (StartChild(i) == NodeStatus::Failure) return NodeStatus::Failure;
    }
    // Children may have finished in their start step, so the outcome is worked out at once;
    // without children it is Success.
    return OnUpdate();
  }

  NodeStatus OnUpdate() override {
    NodeStatus status = NodeStatus::Success;
    for (int i = 0; i < ChildCount(); ++i) {
      if (ChildStatus(i) == NodeStatus::Failure) return NodeStatus::Failure;
      // No return yet, since a failure further on outweighs waiting.
      if (ChildStatus(i) != NodeStatus::Success) status = NodeStatus::Waiting;
    }
    return status;
  }
};

ENGINE_REGISTER_NODE(ParallelNode, .displayName = "Parallel",
                     .description = "Runs its children at once, until all succeed or one fails.",
                     .category = "Flow", .id = "parallel");

}  // namespace
}  // namespace Engine
