/*
 * Passes calls from behaviour-graph nodes to callables that other code has installed, and hands
 * their answers back unchanged. Each setter moves a callable into its slot, and each invoker
 * fetches its slot through `Filled`, then calls the copy it gets. The slots belong to one shared
 * object, so a setter has to run before the first invoker that reads its slot. Nothing here locks,
 * so setters and invokers must not run at once on different threads.
 */
#include "playables/behavior_bridge.h"

#include <utility>

#include "engine/base/error.h"

namespace r417::GameCore {
namespace {

using Engine::NodeStatus;

/// A copy, so that a handler can replace itself.
template <class Handler>
Handler Filled(const Handler& slot, const char* setter) {
  // Calling an empty `std::function` would throw `std::bad_function_call`; this error names the
  // setter that has to be called.
  if (!slot) {
    throw Engine::Error(Engine::ErrorKind::NullReference,
                        std::string("BehaviorBridge has no handler: call ") + setter);
  }
  // The copy lives until the end of the invoker's return expression, so the running callable
  // outlasts a change of its slot. State that a handler holds by value changes in the copy alone
  // and is gone at the next call, so lasting state belongs behind a pointer or a reference.
  return slot;
}

}  // namespace

BehaviorBridge& BehaviorBridge::Instance() {
  // Made at the first call and kept until the program ends, so what a handler captures by
  // reference must last until that handler is replaced.
  static BehaviorBridge bridge;
  return bridge;
}

void BehaviorBridge::SetCharActionStartHandler(CharActionHandler handler) {
  // An empty handler is accepted and clears the slot; the error comes only at the next invoke. The
  // same goes for the other setters.
  charStartActionHandler = std::move(handler);
}

void BehaviorBridge::SetCharActionGetStatusHandler(CharStatusHandler handler) {
  charGetStatusActionHandler = std::move(handler);
}

void BehaviorBridge::SetCharActionSelectHandler(CharSelectHandler handler) {
  charSelectActionHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayablePlayCharAnimationActionStartHandler(
    CharAnimationHandler handler) {
  furPlayablePlayCharAnimationActionStartHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayablePlayCharAnimationActionUpdateHandler(
    CharAnimationHandler handler) {
  // Replacing this handler leaves the start handler as it was, so a pair that belongs together
  // takes two calls.
  furPlayablePlayCharAnimationActionUpdateHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayablePlayFurAnimationActionStartHandler(FurAnimationHandler handler) {
  furPlayablePlayFurAnimationActionStartHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayablePlayFurAnimationActionUpdateHandler(
    FurAnimationHandler handler) {
  furPlayablePlayFurAnimationActionUpdateHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayableCharMoveActionStartHandler(MoveStartHandler handler) {
  furPlayableCharMoveActionStartHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayableCharMoveActionUpdateHandler(MoveUpdateHandler handler) {
  furPlayableCharMoveActionUpdateHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayableCharSetSortingOrderActionStartHandler(
    SortingOrderHandler handler) {
  furPlayableCharSetSortingOrderActionStartHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayableCharFollowBoneActionStartHandler(FollowBoneHandler handler) {
  furPlayableCharFollowBoneActionStartHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayablePlayEndActionHandler(PlayEndHandler handler) {
  furPlayablePlayEndActionHandler = std::move(handler);
}

void BehaviorBridge::SetFurPlayableStartActionHandler(StartHandler handler) {
  furPlayableStartActionHandler = std::move(handler);
}

NodeStatus BehaviorBridge::InvokeActionStart(int charId, const std::string& actionName) const {
  // The name is passed by reference, so a handler that needs it after returning must copy it.
  return Filled(charStartActionHandler, "SetCharActionStartHandler")(charId, actionName);
}

NodeStatus BehaviorBridge::InvokeCharGetStatusAction(int charId) const {
  return Filled(charGetStatusActionHandler, "SetCharActionGetStatusHandler")(charId);
}

int BehaviorBridge::InvokeActionSelect(int charId) const {
  // The answer is an index, not a status, and goes back without a range check.
  return Filled(charSelectActionHandler, "SetCharActionSelectHandler")(charId);
}

NodeStatus BehaviorBridge::InvokeFurPlayablePlayEndAction(int furEntityInsId,
                                                          const std::string& args) const {
  // The setter's name is plain text for the error message, so renaming a setter means changing it
  // here too.
  return Filled(furPlayablePlayEndActionHandler, "SetFurPlayablePlayEndActionHandler")(
      furEntityInsId, args);
}

NodeStatus BehaviorBridge::InvokeFurPlayablePlayCharAnimationActionStart(
    FurPlayablePlayCharAnimationActionArgs& args) const {
  // The record goes on by a reference that is not const, so the caller sees what the handler
  // writes into it.
  return Filled(furPlayablePlayCharAnimationActionStartHandler,
                "SetFurPlayablePlayCharAnimationActionStartHandler")(args);
}

NodeStatus BehaviorBridge::InvokeFurPlayablePlayCharAnimationActionUpdate(
    FurPlayablePlayCharAnimationActionArgs& args) const {
  return Filled(furPlayablePlayCharAnimationActionUpdateHandler,
                "SetFurPlayablePlayCharAnimationActionUpdateHandler")(args);
}

NodeStatus BehaviorBridge::InvokeFurPlayablePlayFurAnimationActionStart(
    FurPlayablePlayFurAnimationActionArgs& args) const {
  return Filled(furPlayablePlayFurAnimationActionStartHandler,
                "SetFurPlayablePlayFurAnimationActionStartHandler")(args);
}

NodeStatus BehaviorBridge::InvokeFurPlayablePlayFurAnimationActionUpdate(
    FurPlayablePlayFurAnimationActionArgs& args) const {
  return Filled(furPlayablePlayFurAnimationActionUpdateHandler,
                "SetFurPlayablePlayFurAnimationActionUpdateHandler")(args);
}

NodeStatus BehaviorBridge::InvokeFurPlayableCharMoveActionStart(int furEntityInsId, int charIndex,
                                                                int moveToPosIndex,
                                                                float moveSpeed) const {
  return Filled(furPlayableCharMoveActionStartHandler, "SetFurPlayableCharMoveActionStartHandler")(
      furEntityInsId, charIndex, moveToPosIndex, moveSpeed);
}

NodeStatus BehaviorBridge::InvokeFurPlayableCharMoveActionUpdate(int furEntityInsId,
                                                                 int charIndex) const {
  // Passes neither the target position nor the speed, so a handler that needs them on updates must
  // keep them from the start call.
  return Filled(furPlayableCharMoveActionUpdateHandler,
                "SetFurPlayableCharMoveActionUpdateHandler")(furEntityInsId, charIndex);
}

NodeStatus BehaviorBridge::InvokeFurPlayableCharSetSortingOrderActionStart(int furEntityInsId,
                                                                           int charIndex,
                                                                           int sortingOrder) const {
  return Filled(furPlayableCharSetSortingOrderActionStartHandler,
                "SetFurPlayableCharSetSortingOrderActionStartHandler")(furEntityInsId, charIndex,
                                                                       sortingOrder);
}

NodeStatus BehaviorBridge::InvokeFurPlayableCharFollowBoneActionStart(
    int furEntityInsId, int charIndex, const std::string& boneName) const {
  return Filled(furPlayableCharFollowBoneActionStartHandler,
                "SetFurPlayableCharFollowBoneActionStartHandler")(furEntityInsId, charIndex,
                                                                  boneName);
}

NodeStatus BehaviorBridge::InvokeFurPlayableStartAction(FurPlayableStartActionArgs& args) const {
  return Filled(furPlayableStartActionHandler, "SetFurPlayableStartActionHandler")(args);
}

}  // namespace r417::GameCore
