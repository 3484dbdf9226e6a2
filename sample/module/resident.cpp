/*
 * Lets one character live at a piece of furniture. The routine graph in mind_ asks for an action
 * and starts it; sitting down hands over to the furniture's own graph in playable_, whose steps
 * come back through the bridge as calls to animate, walk or change the drawing order. Start
 * methods set something going and report Running, and the status methods are polled until it is
 * done. When the furniture turns, everything is set up again for the new direction.
 */
#include "resident.h"

#include <algorithm>
#include <array>

#include "assets/asset_loader.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/tween.h"
#include "engine/behavior/behavior_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "playables/behavior_bridge.h"
#include "playables/char_behavior.h"
#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/sbs_const.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace r417::GameCore;
using namespace Zelt::SimBuildSystemV2;

/// The way that the furniture faces in its directions 1 to 4.
constexpr std::array kFacings = {CharTurnFlag::FrontR, CharTurnFlag::BackR, CharTurnFlag::BackL,
                                 CharTurnFlag::FrontL};

bool FacesAway(CharTurnFlag flag) {
  return flag == CharTurnFlag::BackR || flag == CharTurnFlag::BackL;
}

NodeStatus RunningWhile(bool busy) { return busy ? NodeStatus::Running : NodeStatus::Success; }

/// She hangs under the furniture's anchor, so she is dragged and sorted together with it.
class Resident : public Component {
 public:
  static void Describe(Fields<Resident>& fields) {
    fields.Add("routine", &Resident::routine_);
    fields.Add("mind", &Resident::mind_);
    fields.Add("playable", &Resident::playable_);
    fields.Add("front", &Resident::front_);
    fields.Add("back", &Resident::back_);
  }

  /// Puts her at the furniture's way out, and starts her routine afresh.
  void MoveIn(const Ref<SBSEntity>& furniture) {
    // Slot() and MovePoint() read the furniture and its direction, so both are stored before
    // anything else.
    furniture_ = furniture;
    dir_ = furniture->CurrentDir();
    // A walk still under way would go on overwriting the position set below.
    walk_.Kill();
    playable_->End();
    Owner().SetParent(At(Slot().ParentList, 0)->Owner());
    GetTransform().SetPosition(MovePoint(0));
    SetOrder(kBesideOrder);
    mind_->SetGraph(routine_);
    mind_->Restart();
  }

  // Her routine.

  int ChooseAction() { return choices_++ % 2; }

  NodeStatus StartAction(const std::string& action) {
    playable_->End();
    // Any action other than "Sit" comes down to the idle animation, which needs no furniture
    // graph.
    if (action != "Sit") return Animate({.AnimationName = CharAnimationNames::COMMON_IDLE});
    playable_->SetGraph(Slot().BehaviorGraph);
    playable_->Restart();
    usingFurniture_ = true;
    return NodeStatus::Running;
  }

  NodeStatus ActionStatus() const {
    if (playable_->Status() == NodeStatus::Failure) return NodeStatus::Failure;
    // While she uses the furniture, the action runs until EndPlayable clears the flag. After that,
    // or when idling, it lasts as long as the latest animation.
    return usingFurniture_ ? NodeStatus::Running : AnimationStatus();
  }

  // The furniture's playable. It is written for direction 1, and turned with the furniture.

  NodeStatus Animate(const FurPlayablePlayCharAnimationActionArgs& args) {
    // Turns the authored facing by dir_ - 1 steps: BackR has index 1, so in direction 2 it becomes
    // (1 + 2 - 1) % 4 = 2, which is BackL. A flag that is not in the table gets index 4, which the
    // remainder treats like FrontR.
    const auto authored = std::ranges::find(kFacings, args.TurnFlag) - kFacings.begin();
    const CharTurnFlag facing = kFacings[(authored + dir_ - 1) % kFacings.size()];
    front_->Owner().SetActive(!FacesAway(facing));
    back_->Owner().SetActive(FacesAway(facing));

    SkeletonAnimation& view = FacesAway(facing) ? *back_ : *front_;
    // Two skeletons serve four facings: the left ones are the right ones mirrored.
    view.scaleX = facing == CharTurnFlag::FrontL || facing == CharTurnFlag::BackL ? -1 : 1;
    const double duration = view.Play(0, args.AnimationName, true);
    // Only this time decides when AnimationStatus reports success: a duration of 1.5 with 2 loops
    // ends 3 from now.
    animationEnd_ = Time::Now() + duration * args.LoopCountMin;
    if (!args.EmoName.empty() && !FacesAway(facing)) view.Play(1, args.EmoName, false);
    return NodeStatus::Running;
  }

  NodeStatus AnimationStatus() const { return RunningWhile(Time::Now() < animationEnd_); }

  NodeStatus WalkTo(int point, float speed) {
    // In the anchor's space, since the furniture may be dragged meanwhile.
    const Transform& anchor = Owner().Parent()->GetTransform();
    const Vec3 from = GetTransform().LocalPosition();
    // A negative point stands for the seat, any other is an index into the slot's move points.
    const Vec3 to = anchor.InverseTransformPoint(point < 0 ? SeatPoint() : MovePoint(point));
    // The tween runs from 0 to 1 and its length is distance over speed, so speed must not be 0.
    walk_ = Tweens::Value(*this, 0, 1, glm::distance(from, to) / speed, [=, this](float way) {
      GetTransform().SetLocalPosition(glm::mix(from, to, way));
    });
    return NodeStatus::Running;
  }

  NodeStatus WalkStatus() const { return RunningWhile(walk_.IsActive()); }

  /// Furniture that faces away hides her.
  NodeStatus SetOrder(int order) {
    // Inactive views are included, because Animate may switch to the hidden one without setting
    // the order again.
    for (const auto& renderer :
         Owner().GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive)) {
      // An order of 95 becomes -95 in directions 2 and 3, where the furniture faces away.
      renderer->sortingOrder = FacesAway(At(kFacings, dir_ - 1)) ? -order : order;
    }
    return NodeStatus::Success;
  }

  NodeStatus EndPlayable() {
    usingFurniture_ = false;
    return NodeStatus::Success;
  }

 private:
  static constexpr int kBesideOrder = 95;

  void OnUpdate() override {
    if (!furniture_) return;
    if (furniture_->CurrentDir() != dir_) {
      // MoveIn does not clear usingFurniture_, so it is cleared here; otherwise an idle action
      // afterwards would be reported as running without end.
      EndPlayable();
      MoveIn(furniture_);
    } else if (mind_->Status() == NodeStatus::Success) {
      mind_->Restart();
    }
  }

  const SBSFurPlayableSlot& Slot() const {
    // Needs at least one slot for the current direction; where there are several, the first is
    // used.
    return *furniture_->FurPlayableSlotDic().at(dir_).front();
  }

  Vec3 MovePoint(int index) const {
    return At(Require(Slot().MovePoints, "MovePoints"), index)->Position();
  }

  Vec3 SeatPoint() const {
    return At(Slot().Seats, 0).TrEnd->Position() - Vec3(0, SBSConst::CharFootYOffset(), 0);
  }

  BehaviorGraph routine_;
  Ref<BehaviorAgent> mind_;
  Ref<BehaviorAgent> playable_;
  Ref<SkeletonAnimation> front_;
  Ref<SkeletonAnimation> back_;

  Ref<SBSEntity> furniture_;
  Tween walk_;
  double animationEnd_ = 0;
  // The direction she was last set up for. OnUpdate compares it with the furniture's to notice a
  // turn.
  int dir_ = 1;
  int choices_ = 0;
  bool usingFurniture_ = false;
};
ENGINE_REGISTER_TYPE(Resident);

// A game would look its characters up by the ids that the handlers get; here there is only one.
void SetHandlers(const Ref<Resident>& her) {
  BehaviorBridge& bridge = BehaviorBridge::Instance();
  bridge.SetCharActionSelectHandler([her](int) { return her->ChooseAction(); });
  bridge.SetCharActionStartHandler(
      [her](int, const std::string& action) { return her->StartAction(action); });
  bridge.SetCharActionGetStatusHandler([her](int) { return her->ActionStatus(); });

  // SetOrder answers Success at once, so this step takes no time in the graph.
  bridge.SetFurPlayableStartActionHandler(
      [her](auto& args) { return her->SetOrder(args.InitialSortingOrder); });
  bridge.SetFurPlayablePlayCharAnimationActionStartHandler(
      [her](auto& args) { return her->Animate(args); });
  bridge.SetFurPlayablePlayCharAnimationActionUpdateHandler(
      [her](auto&) { return her->AnimationStatus(); });
  bridge.SetFurPlayableCharMoveActionStartHandler(
      [her](int, int, int point, float speed) { return her->WalkTo(point, speed); });
  bridge.SetFurPlayableCharMoveActionUpdateHandler([her](int, int) { return her->WalkStatus(); });
  bridge.SetFurPlayableCharSetSortingOrderActionStartHandler(
      [her](int, int, int order) { return her->SetOrder(order); });
  bridge.SetFurPlayablePlayEndActionHandler(
      [her](int, const std::string&) { return her->EndPlayable(); });
}

}  // namespace

Task<> OpenResident() {
  const Ref<SceneObject> object = co_await Quarn::GameFramework::AssetLoader::InstantiateRootObject(
      "Assets/Sample/Resident/Resident.json");
  const Ref<Resident> resident = object->GetComponent<Resident>();
  // The handlers come first, because MoveIn restarts the routine, which relies on them.
  SetHandlers(resident);
  // The furniture is looked up in the loaded scenes, so the house has to be there already.
  resident->MoveIn(Scenes::FindComponent<SBSFurPlayableInfo>()->Owner().GetComponent<SBSEntity>());
}

}  // namespace Sample
