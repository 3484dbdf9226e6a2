/*
 * Answers the graph's character nodes during a preview, acting on the scene directly. Each handler
 * finds its run by entity id and its character by index; what must last between a start and its
 * updates, such as end times and tweens, is kept in the context. Animations end by the clock,
 * moves when their tween is no longer active. The start handler comes first for a character,
 * because it looks up the skeletons and renderers that the others use.
 */
#include "playables/fur_playable_mock_handlers.h"

#include <optional>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "playables/fur_playable_mock.h"
#include "simbuild/sbs_const.h"

namespace r417::GameCore {
namespace {

using namespace Engine;
using Context = FurPlayableMockContext;
using Mock = FurPlayableMock;
using Points = std::vector<Ref<Transform>>;

template <class... Args>
void Report(std::string_view pattern, const Args&... args) {
  Console::Log("<color=cyan>[FurPlayableMock]</color> " + Format(pattern, args...));
}

// The index is only printed, so this may be called before it has been checked.
bool ReportIfCancelled(const Context& context, const char* step, int charIndex) {
  if (!context.IsCancelled()) return false;
  Report("<color=red>{0} CANCELLED</color> entity={1} char#{2}", step, context.EntityInsId,
         charIndex);
  return true;
}

// Compares with the signed size; with an unsigned one, a negative index would turn into a huge
// number.
template <class List>
bool Holds(const List& list, int index) {
  return index >= 0 && index < std::ssize(list);
}

// Everything is checked before the character is moved, so a Failure leaves its parent, position
// and sorting order alone.
NodeStatus Start(const FurPlayableStartActionArgs& args) {
  const auto context = Mock::TryGetContext(args.FurEntityInsId);
  FurPlayableMockChar* character =
      context ? Mock::TryGetMockChar(*context, args.CharIndex) : nullptr;
  if (!character) return NodeStatus::Failure;
  character->Init();

  const Points anchors = context->ActiveSlot ? context->ActiveSlot->ParentList : Points();
  if (!Holds(anchors, args.InitialParentIndex) || !anchors[args.InitialParentIndex]) {
    Console::Error(
        Format("[FurPlayableMock] StartAction FAIL: invalid ParentIndex={0}, ParentList.Count={1}",
               args.InitialParentIndex, anchors.size()));
    return NodeStatus::Failure;
  }
  Transform& anchor = *anchors[args.InitialParentIndex];
  Transform& root = *character->Root;
  Mock::SetCharSortingOrder(*character, args.InitialSortingOrder);
  // The anchor comes to the character, not the reverse. With the anchor already there, clearing
  // the local position below leaves the character where it stood, and from then on it moves with
  // the anchor.
  anchor.SetPosition(root.Position());
  root.Owner().SetParent(anchor.Owner());
  root.SetLocalPosition({});
  // Only recorded here; the view changes when `StartAnimation` applies the flag of its own node.
  context->CharTurnFlags[args.CharIndex] = args.InitialTurnFlag;
  Report("StartAction: Root re-parented to ParentList[{0}] = {1}", args.InitialParentIndex,
         anchor.Owner().name);
  return NodeStatus::Success;
}

// Returns Running even without a skeleton. The end time then keeps its old value, which is 0 for a
// character that has not played anything yet.
NodeStatus StartAnimation(const FurPlayablePlayCharAnimationActionArgs& args) {
  const auto context = Mock::TryGetContext(args.FurEntityInsId);
  if (!context || ReportIfCancelled(*context, "PlayCharAnim Start", args.CharIndex)) {
    return NodeStatus::Failure;
  }
  const FurPlayableMockChar* character = Mock::TryGetMockChar(*context, args.CharIndex);
  if (!character) return NodeStatus::Failure;

  const Ref<SkeletonAnimation> skeleton = Mock::GetActiveSkeleton(*character, args.TurnFlag);
  Mock::ApplyTurnFlag(*character, args.TurnFlag);
  context->CharTurnFlags[args.CharIndex] = args.TurnFlag;
  // A maximum that is not above the minimum means a fixed count: the nodes' defaults of 1 and 0
  // give one loop.
  const int loops = args.LoopCountMin < args.LoopCountMax
                        ? Random::Below(args.LoopCountMin, args.LoopCountMax)
                        : args.LoopCountMin;
  if (skeleton) {
    const double duration = skeleton->Play(0, args.AnimationName, true);
    if (!args.EmoName.empty()) skeleton->Play(1, args.EmoName, false);
    // Fixes the end in advance: a duration of 1.5 with 2 loops ends 3 after now. The expression on
    // track 1 has no part in it.
    context->CharAnimEndTimes[args.CharIndex] = Time::Now() + duration * loops;
  }
  return NodeStatus::Running;
}

// Only compares the clock with the stored end. The animation is not stopped here, so it stays on
// its track until something replaces it.
NodeStatus UpdateAnimation(const FurPlayablePlayCharAnimationActionArgs& args) {
  const auto context = Mock::TryGetContext(args.FurEntityInsId);
  if (!context || ReportIfCancelled(*context, "PlayCharAnim", args.CharIndex)) {
    return NodeStatus::Failure;
  }
  if (Time::Now() < At(context->CharAnimEndTimes, args.CharIndex)) return NodeStatus::Running;
  Report("<color=green>PlayCharAnim DONE</color> entity={0} char#{1} anim={2}", args.FurEntityInsId,
         args.CharIndex, args.AnimationName);
  return NodeStatus::Success;
}

// Uses the direction that the entity had when the run began, so turning it during a run does not
// change the seat.
std::optional<Vec3> SeatEnd(const Context& context, int charIndex) {
  const SBSFurPlayableSeat* seat = context.Entity->GetSeatPos(context.EntityDir, charIndex);
  if (seat && seat->TrEnd) {
    // The root goes to a point lower than the seat's end by the foot offset.
    return seat->TrEnd->Position() -
           Vec3(0, Zelt::SimBuildSystemV2::SBSConst::CharFootYOffset(), 0);
  }
  Console::Warning(
      Format("[FurPlayableMock] CharMove: seatPos not found dir={0} charIndex={1} entity={2}",
             context.EntityDir, charIndex, context.EntityInsId));
  return std::nullopt;
}

// A slot without move points counts as one with an empty list, so any index ends in the warning.
std::optional<Vec3> MovePoint(const Context& context, int index) {
  const Points points =
      context.ActiveSlot ? context.ActiveSlot->MovePoints.value_or(Points()) : Points();
  if (Holds(points, index)) return points[index]->Position();
  Console::Warning(
      Format("[FurPlayableMock] CharMove: moveToPosIndex {0} out of range (MovePoints.Length={1})",
             index, points.size()));
  return std::nullopt;
}

// A negative index means the character's own seat, and 0 or more a move point of the slot. The
// target is settled before the old move is killed, so a failed lookup leaves that move running.
NodeStatus StartMove(int id, int charIndex, int moveToPosIndex, float moveSpeed) {
  const auto context = Mock::TryGetContext(id);
  if (!context || ReportIfCancelled(*context, "CharMove Start", charIndex)) {
    return NodeStatus::Failure;
  }
  const FurPlayableMockChar* character = Mock::TryGetMockChar(*context, charIndex);
  if (!character) return NodeStatus::Failure;
  const std::optional<Vec3> target =
      moveToPosIndex < 0 ? SeatEnd(*context, charIndex) : MovePoint(*context, moveToPosIndex);
  if (!target) return NodeStatus::Failure;

  // A speed of 0, which the node sends when none is set, or a negative one becomes 1.
  const float speed = moveSpeed > 0 ? moveSpeed : 1;
  // Two tweens on one root would pull it in different directions, so the old one goes first.
  context->CharTweens[charIndex].Kill();
  context->CharTweens[charIndex] = Tweens::MoveAtSpeed(*character->Root, *target, speed);
  Report("<color=yellow>CharMove</color> entity={0} char#{1} -> point[{2}] pos={3} speed={4}", id,
         charIndex, moveToPosIndex, target, speed);
  return NodeStatus::Running;
}

// A run that is gone, or an index without an entry, counts as a finished move, whereas a cancelled
// run gives Failure. The check for cancellation comes before the one on the index, so it decides
// when both apply.
NodeStatus UpdateMove(int id, int charIndex) {
  const auto context = Mock::TryGetContext(id);
  if (!context) return NodeStatus::Success;
  const bool known = Holds(context->CharTweens, charIndex);
  if (ReportIfCancelled(*context, "CharMove", charIndex)) {
    if (known) std::exchange(context->CharTweens[charIndex], {}).Kill();
    return NodeStatus::Failure;
  }
  if (!known) return NodeStatus::Success;
  if (context->CharTweens[charIndex].IsActive()) return NodeStatus::Running;
  context->CharTweens[charIndex] = {};
  Report("<color=green>CharMove DONE</color> entity={0} char#{1}", id, charIndex);
  return NodeStatus::Success;
}

// Works at once and has no update. It does not look at cancellation.
NodeStatus SetSortingOrder(int id, int charIndex, int sortingOrder) {
  const auto context = Mock::TryGetContext(id);
  const FurPlayableMockChar* character =
      context ? Mock::TryGetMockChar(*context, charIndex) : nullptr;
  if (!character) return NodeStatus::Failure;
  Mock::SetCharSortingOrder(*character, sortingOrder);
  Report("<color=yellow>SetSortingOrder</color> entity={0} char#{1} = {2}", id, charIndex,
         sortingOrder);
  return NodeStatus::Success;
}

}  // namespace

// Replaces what the bridge held for these six steps. Furniture animation and bone following are
// not among them, so they keep whatever handlers the bridge has.
void SetMockCharacterHandlers(BehaviorBridge& bridge) {
  bridge.SetFurPlayableStartActionHandler(Start);
  bridge.SetFurPlayablePlayCharAnimationActionStartHandler(StartAnimation);
  bridge.SetFurPlayablePlayCharAnimationActionUpdateHandler(UpdateAnimation);
  bridge.SetFurPlayableCharMoveActionStartHandler(StartMove);
  bridge.SetFurPlayableCharMoveActionUpdateHandler(UpdateMove);
  bridge.SetFurPlayableCharSetSortingOrderActionStartHandler(SetSortingOrder);
}

}  // namespace r417::GameCore
