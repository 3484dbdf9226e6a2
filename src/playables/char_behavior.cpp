/*
 * Lets behaviour graphs leave a character's decisions to the handlers of `BehaviorBridge`. The
 * action node passes a character id and an action name on when it starts, and on later updates
 * asks for the status by id alone. The selector asks once, at its start, for the index of a child,
 * and from then on follows that child's status.
 */
#include "playables/char_behavior.h"

#include "boot/services/log.h"
#include "engine/base/console.h"
#include "playables/behavior_bridge.h"

namespace r417::GameCore {
namespace {

using Engine::Format;
using Engine::NodeStatus;
using Engine::Require;
namespace Log = Quarn::GameFramework::Log;

// The comma expression makes the registration run while this constant is initialised, since a bare
// call cannot stand at namespace scope. The constant itself is just true.
[[maybe_unused]] const bool registeredActionType =
    (Engine::Blackboard::RegisterEnum("CharBehaviorActionType", NamesOf(CharBehaviorActionType{})),
     true);

}  // namespace

ENGINE_REGISTER_NODE(CharBehaviorAction, .displayName = "NpcBehaviorAction",
                     .story = "[CharId] call [ActionName]", .category = "Action/Delegate",
                     .id = "a1b2c3d4-5678-90ab-cdef-1234567890ab");

void CharBehaviorAction::Describe(Engine::Fields<CharBehaviorAction>& fields) {
  fields.Add("CharId", &CharBehaviorAction::CharId);
  fields.Add("ActionName", &CharBehaviorAction::ActionName);
}

NodeStatus CharBehaviorAction::OnStart() {
  const int charId = Require(Read(CharId), "CharBehaviorAction's CharId");
  const std::string actionName = Require(Read(ActionName), "CharBehaviorAction's ActionName");
  Log::Debug(Format("<color=cyan>[NpcBehaviorAction]</color> OnStart: NpcId={0}, ActionName='{1}'",
                    charId, actionName));
  const NodeStatus status = BehaviorBridge::Instance().InvokeActionStart(charId, actionName);
  Engine::Console::Log(
      Format("<color=cyan>[CharBehaviorAction]</color> {0} OnStart Result: {1}", charId, status));
  return status;
}

// The action name does not go along, so the handler has to know what the character is doing.
// `CharId` is read afresh on each update.
NodeStatus CharBehaviorAction::OnUpdate() {
  return BehaviorBridge::Instance().InvokeCharGetStatusAction(
      Require(Read(CharId), "CharBehaviorAction's CharId"));
}

ENGINE_REGISTER_NODE(CharBehaviorSelector, .displayName = "CharBehaviorSelector",
                     .description = "Executes a random branch.", .story = "[CharId] SelectAction",
                     .category = "Flow", .id = "4501e685440eaaad08f8b0246b4f4936");

void CharBehaviorSelector::Describe(Engine::Fields<CharBehaviorSelector>& fields) {
  fields.Add("CharId", &CharBehaviorSelector::CharId);
}

NodeStatus CharBehaviorSelector::OnStart() {
  const int charId = Require(Read(CharId), "CharBehaviorSelector's CharId");
  Log::Debug("<color=magenta>[NpcBehaviorSelector]</color> OnStart: NpcId={0}, ChildCount={1}",
             charId, ChildCount());
  if (ChildCount() == 0) {
    Log::Debug("<color=magenta>[NpcBehaviorSelector]</color> No children, returning Success");
    return NodeStatus::Success;
  }
  _currentChildIndex = BehaviorBridge::Instance().InvokeActionSelect(charId);
  // An index at or past the end starts no child, and `OnUpdate` then answers Success: with 3
  // children, that is an answer of 3 or more.
  if (_currentChildIndex < ChildCount()) StartChild(_currentChildIndex);
  // Gives the started child's state in the same step, without waiting for the next update.
  return OnUpdate();
}

NodeStatus CharBehaviorSelector::OnUpdate() {
  if (_currentChildIndex >= ChildCount()) return NodeStatus::Success;
  return OutcomeOrWaiting(ChildStatus(_currentChildIndex));
}

}  // namespace r417::GameCore
