#pragma once

#include <memory>
#include <string>

#include "engine/behavior/behavior_node.h"
#include "playables/char_turn_flag.h"

// The nodes that furniture playables are written in. Each reads its fields and lets a handler of
// `BehaviorBridge` decide. An unbound field is 0, false or "", but for `Front`, which is true, and
// `LoopCountMin` and `LoopCount`, which are 1. `Desc` is only for those who read the graph.

namespace r417::GameCore {

/// A node that runs for one piece of furniture.
class FurPlayableAction : public Engine::ActionNode {
 public:
  /// To be bound to the graph's variable of the same name.
  Engine::BlackboardField<int> FurEntityInsId;

  static void Describe(Engine::Fields<FurPlayableAction>& fields);

 protected:
  int EntityId() const { return Read(FurEntityInsId).value_or(0); }
};

/// Prepares a character: its facing, its sorting order and the anchor that carries it.
class FurPlayableStartAction : public FurPlayableAction {
 public:
  struct FurPlayableStartActionArgs {
    int FurEntityInsId = 0;
    int CharIndex = 0;
    CharTurnFlag InitialTurnFlag = CharTurnFlag::FrontR;
    int InitialSortingOrder = 0;
    /// Into the slot's `ParentList`.
    int InitialParentIndex = 0;
  };

  Engine::BlackboardField<int> CharIndex;
  Engine::BlackboardField<bool> InitialFront;
  Engine::BlackboardField<bool> InitialLeft;
  Engine::BlackboardField<int> InitialSortingOrder;
  Engine::BlackboardField<int> InitialParentIndex;

  static void Describe(Engine::Fields<FurPlayableStartAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
};

/// Turns a character and plays one of its animations a number of times.
class FurPlayablePlayCharAnimationAction : public FurPlayableAction {
 public:
  struct FurPlayablePlayCharAnimationActionArgs {
    int FurEntityInsId = 0;
    int CharIndex = 0;
    CharTurnFlag TurnFlag = CharTurnFlag::FrontR;
    std::string AnimationName;
    int LoopCountMin = 1;
    int LoopCountMax = 0;
    std::string EmoName;
    bool EnableMove = false;
    int MoveToPosIndex = 0;
    std::string FurAnimationName;
  };

  Engine::BlackboardField<int> CharIndex;
  Engine::BlackboardField<std::string> AnimationName;
  Engine::BlackboardField<std::string> EmoName;
  Engine::BlackboardField<std::string> FurAnimationName;
  Engine::BlackboardField<bool> Front;
  Engine::BlackboardField<bool> Flip;
  Engine::BlackboardField<int> LoopCountMin;
  Engine::BlackboardField<int> LoopCountMax;
  Engine::BlackboardField<bool> EnableMove;
  Engine::BlackboardField<int> MoveToPosIndex;
  Engine::BlackboardField<std::string> Desc;

  static void Describe(Engine::Fields<FurPlayablePlayCharAnimationAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
  Engine::NodeStatus OnUpdate() override;

  std::unique_ptr<FurPlayablePlayCharAnimationActionArgs> args;
};

/// Plays one of the furniture's own animations.
class FurPlayablePlayFurAnimationAction : public FurPlayableAction {
 public:
  struct FurPlayablePlayFurAnimationActionArgs {
    int FurEntityInsId = 0;
    std::string AnimationName;
    int LoopCount = 1;
  };

  Engine::BlackboardField<std::string> AnimationName;
  Engine::BlackboardField<int> LoopCount;
  Engine::BlackboardField<std::string> Desc;

  static void Describe(Engine::Fields<FurPlayablePlayFurAnimationAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
  Engine::NodeStatus OnUpdate() override;

  std::unique_ptr<FurPlayablePlayFurAnimationActionArgs> args;
};

/// Moves a character to a move point or, for a negative index, to its seat.
class FurPlayableCharMoveAction : public FurPlayableAction {
 public:
  Engine::BlackboardField<int> CharIndex;
  Engine::BlackboardField<int> MoveToPosIndex;
  Engine::BlackboardField<float> MoveSpeed;
  Engine::BlackboardField<std::string> Desc;

  static void Describe(Engine::Fields<FurPlayableCharMoveAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
  Engine::NodeStatus OnUpdate() override;
};

/// Puts a character in front of or behind the furniture's pieces.
class FurPlayableCharSetSortingOrderAction : public FurPlayableAction {
 public:
  Engine::BlackboardField<int> CharIndex;
  Engine::BlackboardField<int> SortingOrder;
  Engine::BlackboardField<std::string> Desc;

  static void Describe(Engine::Fields<FurPlayableCharSetSortingOrderAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
};

/// Makes a character follow a bone of the furniture's skeleton.
class FurPlayableCharFollowBoneAction : public FurPlayableAction {
 public:
  Engine::BlackboardField<int> CharIndex;
  Engine::BlackboardField<std::string> BoneName;
  Engine::BlackboardField<std::string> Desc;

  static void Describe(Engine::Fields<FurPlayableCharFollowBoneAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
};

/// Ends the playable with an outcome, such as "succeed".
class FurPlayablePlayEndAction : public FurPlayableAction {
 public:
  Engine::BlackboardField<std::string> Args;

  static void Describe(Engine::Fields<FurPlayablePlayEndAction>& fields);

 private:
  Engine::NodeStatus OnStart() override;
};

/// Does nothing, for one tick.
class SendMessageAction : public Engine::ActionNode {
  Engine::NodeStatus OnStart() override { return Engine::NodeStatus::Running; }
};

}  // namespace r417::GameCore
