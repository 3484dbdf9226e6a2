#pragma once

#include <functional>
#include <string>

#include "engine/behavior/behavior_node.h"

// The nodes and the vocabulary of the graphs in which characters choose what to do. The nodes let
// the handlers of `BehaviorBridge` decide, and fail when `CharId` or `ActionName` is unbound.

namespace r417::GameCore {

/// Graphs can declare variables of it.
enum class CharBehaviorActionType { Wander, Idle, MoveToIP };
ENGINE_ENUM_NAMES(CharBehaviorActionType, Wander, Idle, MoveToIP);

/// The animations that every character's skeleton has.
struct CharAnimationNames {
  static constexpr auto COMMON_IDLE = "common_idle";
  static constexpr auto COMMON_WALK = "common_walk";
  static constexpr auto COMMON_WALK_DIAG = "common_walk_diag";
  static constexpr auto EMO_DEFAULT = "face_01MoRen";
};

/// For gameplay code that keeps the two steps of an action per character.
struct NpcBehaviorHandler {
  std::function<Engine::NodeStatus(const std::string& actionName)> OnActionStart;
  std::function<Engine::NodeStatus()> GetPendingStatus;
};

/// Has a character carry out a named action.
class CharBehaviorAction : public Engine::ActionNode {
 public:
  Engine::BlackboardField<int> CharId;
  Engine::BlackboardField<std::string> ActionName;

  static void Describe(Engine::Fields<CharBehaviorAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
  Engine::NodeStatus OnUpdate() override;
};

/// Runs the one child that the gameplay code picks for a character.
class CharBehaviorSelector : public Engine::CompositeNode {
 public:
  Engine::BlackboardField<int> CharId;

  static void Describe(Engine::Fields<CharBehaviorSelector>& fields);

 private:
  Engine::NodeStatus OnStart() override;
  Engine::NodeStatus OnUpdate() override;

  int _currentChildIndex = 0;
};

}  // namespace r417::GameCore
