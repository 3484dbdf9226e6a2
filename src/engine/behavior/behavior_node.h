#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/behavior/blackboard.h"

namespace Engine {

enum class NodeStatus { Uninitialized, Running, Success, Failure, Waiting, Interrupted };
ENGINE_ENUM_NAMES(NodeStatus, Uninitialized, Running, Success, Failure, Waiting, Interrupted);

/// A step of a running behaviour graph. Subclass `ActionNode` or `CompositeNode`. A step that
/// throws is reported on the console and counts as a `Failure`.
class BehaviorNode : public Authored {
 public:
  NodeStatus Status() const { return status_; }
  bool IsUnderWay() const {
    return status_ == NodeStatus::Running || status_ == NodeStatus::Waiting;
  }

 protected:
  /// Nothing when the field is unbound.
  template <class T>
  std::optional<T> Read(const BlackboardField<T>& field) const {
    return field.ValueOn(*blackboard_);
  }

 private:
  friend class BehaviorAgent;
  friend class BehaviorGraphAsset;
  friend class CompositeNode;

  virtual NodeStatus OnStart() = 0;
  /// On each later tick while it is `Running`, and when a child ends while it is `Waiting`.
  virtual NodeStatus OnUpdate() { return NodeStatus::Success; }
  /// When it has succeeded, failed or been interrupted.
  virtual void OnEnd() {}

  void Start();
  void Tick();
  void Run(NodeStatus (BehaviorNode::*step)());
  /// Also interrupts the children that are under way.
  void End(NodeStatus outcome);

  std::shared_ptr<const Blackboard> blackboard_;
  std::vector<std::shared_ptr<BehaviorNode>> children_;
  NodeStatus status_ = NodeStatus::Uninitialized;
};

/// A node without children.
class ActionNode : public BehaviorNode {};

/// A node that starts its children, and reports `Waiting` to be woken when one of them ends.
class CompositeNode : public BehaviorNode {
 protected:
  int ChildCount() const { return static_cast<int>(children_.size()); }
  NodeStatus ChildStatus(int index) const;
  /// Runs the child's start step and answers its status.
  NodeStatus StartChild(int index);

  /// `Success` and `Failure` as they are; anything else is `Waiting`.
  static NodeStatus OutcomeOrWaiting(NodeStatus status);
};

/// How a node type presents itself to those who write graphs.
struct NodeDescription {
  std::string displayName;
  std::string description;
  /// A sentence in which [Field] stands for that field's value.
  std::string story;
  std::string category;
  /// What graph files call the type.
  std::string id;
};

struct NodeType {
  NodeDescription description;
  const TypeInfo* type;

  /// Replaces an earlier type of that id.
  static void Register(NodeType nodeType);
  /// Null for an unknown id.
  static const NodeType* Find(const std::string& id);
  /// By id.
  static std::vector<const NodeType*> All();
};

}  // namespace Engine

/// Lets graph files use a node type; its `NodeDescription` follows the type.
#define ENGINE_REGISTER_NODE(Type, ...)                 \
  [[maybe_unused]] static const bool registered##Type = \
      (::Engine::NodeType::Register({{__VA_ARGS__}, &::Engine::TypeOf<Type>()}), true)
