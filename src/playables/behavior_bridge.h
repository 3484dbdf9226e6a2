/*
 * Declares the table of callables through which behaviour-graph nodes reach gameplay code, with
 * one setter and one invoker for each slot. A call runs from the node to the invoker to the
 * handler, and the handler's answer takes the same way back. Ids and indexes pass through without
 * being interpreted, while larger argument sets travel as records. Those records are nested in the
 * node classes, which is why the node header has to be included in full instead of being declared
 * ahead.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/behavior/behavior_node.h"
#include "playables/fur_playable_nodes.h"

namespace r417::GameCore {

// The nodes' records, as handlers name them.
using FurPlayableStartActionArgs = FurPlayableStartAction::FurPlayableStartActionArgs;
using FurPlayablePlayCharAnimationActionArgs =
    FurPlayablePlayCharAnimationAction::FurPlayablePlayCharAnimationActionArgs;
using FurPlayablePlayFurAnimationActionArgs =
    FurPlayablePlayFurAnimationAction::FurPlayablePlayFurAnimationActionArgs;

/// The handlers to which the graph nodes hand every decision. The gameplay code sets them before a
/// graph runs, and they stay until they are replaced.
///
/// A handler answers the status that its node reports: after `Running` the update handler is asked
/// on each tick. An update handler that takes a record gets the very one that its start handler
/// got. Invoking an empty slot is a null-reference error, which fails the node.
class BehaviorBridge {
 public:
  using CharActionHandler =
      std::function<Engine::NodeStatus(int charId, const std::string& actionName)>;
  using CharStatusHandler = std::function<Engine::NodeStatus(int charId)>;
  /// Answers the index of the child to run; one beyond the last succeeds without running any.
  using CharSelectHandler = std::function<int(int charId)>;
  using CharAnimationHandler =
      std::function<Engine::NodeStatus(FurPlayablePlayCharAnimationActionArgs& args)>;
  using FurAnimationHandler =
      std::function<Engine::NodeStatus(FurPlayablePlayFurAnimationActionArgs& args)>;
  using MoveStartHandler = std::function<Engine::NodeStatus(int furEntityInsId, int charIndex,
                                                            int moveToPosIndex, float moveSpeed)>;
  using MoveUpdateHandler = std::function<Engine::NodeStatus(int furEntityInsId, int charIndex)>;
  using SortingOrderHandler =
      std::function<Engine::NodeStatus(int furEntityInsId, int charIndex, int sortingOrder)>;
  using FollowBoneHandler = std::function<Engine::NodeStatus(int furEntityInsId, int charIndex,
                                                             const std::string& boneName)>;
  using PlayEndHandler =
      std::function<Engine::NodeStatus(int furEntityInsId, const std::string& args)>;
  using StartHandler = std::function<Engine::NodeStatus(FurPlayableStartActionArgs& args)>;

  // Keep the result as a reference: `auto bridge = BehaviorBridge::Instance()` would copy the
  // slots, and handlers set later on the shared object would not reach that copy.
  static BehaviorBridge& Instance();

  // The setters take the callable by value, so a lambda can be passed directly, and a caller's own
  // `std::function` stays filled unless it is moved in.
  void SetCharActionStartHandler(CharActionHandler handler);
  void SetCharActionGetStatusHandler(CharStatusHandler handler);
  void SetCharActionSelectHandler(CharSelectHandler handler);
  // This setter and the next take the same type, so the compiler does not notice when the start
  // and the update handler are swapped. The pair after them is alike.
  void SetFurPlayablePlayCharAnimationActionStartHandler(CharAnimationHandler handler);
  void SetFurPlayablePlayCharAnimationActionUpdateHandler(CharAnimationHandler handler);
  void SetFurPlayablePlayFurAnimationActionStartHandler(FurAnimationHandler handler);
  void SetFurPlayablePlayFurAnimationActionUpdateHandler(FurAnimationHandler handler);
  // Start and update differ in type here, so a swapped pair with plainly typed parameters does not
  // compile.
  void SetFurPlayableCharMoveActionStartHandler(MoveStartHandler handler);
  void SetFurPlayableCharMoveActionUpdateHandler(MoveUpdateHandler handler);
  void SetFurPlayableCharSetSortingOrderActionStartHandler(SortingOrderHandler handler);
  void SetFurPlayableCharFollowBoneActionStartHandler(FollowBoneHandler handler);
  void SetFurPlayablePlayEndActionHandler(PlayEndHandler handler);
  void SetFurPlayableStartActionHandler(StartHandler handler);

  // Any code may call these four; the other invokers are private and open only to the friend
  // classes below.
  Engine::NodeStatus InvokeActionStart(int charId, const std::string& actionName) const;
  Engine::NodeStatus InvokeCharGetStatusAction(int charId) const;
  int InvokeActionSelect(int charId) const;
  Engine::NodeStatus InvokeFurPlayablePlayEndAction(int furEntityInsId,
                                                    const std::string& args) const;

 private:
  // A new node class that calls a private invoker needs its own line here, with the exact name it
  // has in this namespace.
  friend class FurPlayableCharFollowBoneAction;
  friend class FurPlayableCharMoveAction;
  friend class FurPlayableCharSetSortingOrderAction;
  friend class FurPlayablePlayCharAnimationAction;
  friend class FurPlayablePlayFurAnimationAction;
  friend class FurPlayableStartAction;

  // Leaves every slot empty. It is private so that other code cannot start a separate bridge that
  // has no handlers.
  BehaviorBridge() = default;

  // The const covers the slots, not the record, which the handler may change. The handler can
  // still replace itself, by calling a setter through `Instance`.
  Engine::NodeStatus InvokeFurPlayablePlayCharAnimationActionStart(
      FurPlayablePlayCharAnimationActionArgs& args) const;
  Engine::NodeStatus InvokeFurPlayablePlayCharAnimationActionUpdate(
      FurPlayablePlayCharAnimationActionArgs& args) const;
  Engine::NodeStatus InvokeFurPlayablePlayFurAnimationActionStart(
      FurPlayablePlayFurAnimationActionArgs& args) const;
  Engine::NodeStatus InvokeFurPlayablePlayFurAnimationActionUpdate(
      FurPlayablePlayFurAnimationActionArgs& args) const;
  // Three of the arguments are plain ints, so the compiler accepts them in the wrong order.
  Engine::NodeStatus InvokeFurPlayableCharMoveActionStart(int furEntityInsId, int charIndex,
                                                          int moveToPosIndex,
                                                          float moveSpeed) const;
  Engine::NodeStatus InvokeFurPlayableCharMoveActionUpdate(int furEntityInsId, int charIndex) const;
  Engine::NodeStatus InvokeFurPlayableCharSetSortingOrderActionStart(int furEntityInsId,
                                                                     int charIndex,
                                                                     int sortingOrder) const;
  Engine::NodeStatus InvokeFurPlayableCharFollowBoneActionStart(int furEntityInsId, int charIndex,
                                                                const std::string& boneName) const;
  Engine::NodeStatus InvokeFurPlayableStartAction(FurPlayableStartActionArgs& args) const;

  // An empty slot matters only once it is invoked, so a graph needs just the handlers that its own
  // nodes ask for.
  CharActionHandler charStartActionHandler;
  CharStatusHandler charGetStatusActionHandler;
  CharSelectHandler charSelectActionHandler;
  CharAnimationHandler furPlayablePlayCharAnimationActionStartHandler;
  CharAnimationHandler furPlayablePlayCharAnimationActionUpdateHandler;
  FurAnimationHandler furPlayablePlayFurAnimationActionStartHandler;
  FurAnimationHandler furPlayablePlayFurAnimationActionUpdateHandler;
  // This slot and the next have no update counterpart, unlike the animation and movement slots, so
  // the bridge offers nothing to ask after their start.
  SortingOrderHandler furPlayableCharSetSortingOrderActionStartHandler;
  FollowBoneHandler furPlayableCharFollowBoneActionStartHandler;
  MoveStartHandler furPlayableCharMoveActionStartHandler;
  MoveUpdateHandler furPlayableCharMoveActionUpdateHandler;
  PlayEndHandler furPlayablePlayEndActionHandler;
  StartHandler furPlayableStartActionHandler;
};

}  // namespace r417::GameCore
