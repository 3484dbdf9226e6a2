/*
 * Turns pointer events into clicks and long presses, and keeps a click from starting while another
 * click blocks its lane. Buttons of the same `Level` share a lane, tracked by hierarchy path in
 * file-wide state: `clickBusy` says who occupies it, `clickBusyOwner` whose click took it last,
 * and only when the two agree is it held. A click passes the checks of `OnPointerClick`, then
 * `KeepButtonBusy` takes the lane, runs the handler and releases it. A popup empties `clickBusy`
 * but leaves the owners, so its buttons work inside the click that opened it.
 */
#include "ui/g_button.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "boot/services/scene_audio.h"
#include "boot/services/tutorial_bridge.h"
#include "engine/base/scope_guard.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/label.h"
#include "engine/host/host.h"
#include "engine/scene/scene_object.h"
#include "engine/tasks/waits.h"
#include "ui/ui_state_controller.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

constexpr int kLaneCount = std::tuple_size_v<GButton::Lanes>;

GButton::Lanes clickBusy;
// Outlives a suspension of `clickBusy`, which is how `RestoreClickBusy` knows whether the saved
// click is still running.
GButton::Lanes clickBusyOwner;
/// The running clicks that a later one has displaced as its lane's owner, the oldest first. A
/// popup's button does that to the click that opened the popup.
std::array<std::vector<std::string>, kLaneCount> displacedOwners;

float SecondsSince(DateTime moment) {
  return std::chrono::duration<float>(Time::Wall() - moment).count();
}

bool SeveralFingersAreDown() { return TheHost().input.TouchCount() > 1; }

/// Whether a click's handler is running in the lane and blocks it.
bool IsHeld(int lane) {
  return !clickBusy[lane].empty() && clickBusy[lane] == clickBusyOwner[lane];
}

// If A's click opens a popup and B is clicked in it, B becomes occupant and owner, and A is
// displaced. When B ends, A is the owner again, and `RestoreClickBusy` can then block the lane for
// A once more.
void TakeLane(int lane, const std::string& path) {
  if (!clickBusyOwner[lane].empty()) displacedOwners[lane].push_back(clickBusyOwner[lane]);
  clickBusy[lane] = clickBusyOwner[lane] = path;
}

void ReleaseLane(int lane, const std::string& path) {
  if (clickBusy[lane] == path) clickBusy[lane].clear();
  std::vector<std::string>& displaced = displacedOwners[lane];
  // A displaced click can end before the one that displaced it; only its own entry goes, and the
  // owner stays.
  if (clickBusyOwner[lane] != path) {
    const auto own = std::ranges::find(displaced, path);
    if (own != displaced.end()) displaced.erase(own);
  } else if (displaced.empty()) {
    clickBusyOwner[lane].clear();
  } else {
    clickBusyOwner[lane] = displaced.back();
    displaced.pop_back();
  }
}

}  // namespace

void GButton::Describe(Fields<GButton>& fields) {
  fields.Include<Selectable>();
  fields.Add("addTime", &GButton::addTime);
  fields.Add("StateController", &GButton::StateController);
  fields.Add("ClickSfx", &GButton::ClickSfx);
  fields.Add("RelatedImages", &GButton::RelatedImages);
  fields.Add("RelatedTexts", &GButton::RelatedTexts);
  fields.Add("RedPointRoot", &GButton::RedPointRoot);
  fields.Add("AnimType", &GButton::AnimType);
  fields.Add("Cd", &GButton::Cd);
  fields.Add("Level", &GButton::Level);
  fields.Add("Press_duration", &GButton::Press_duration);
  fields.Add("Recover_duration", &GButton::Recover_duration);
  fields.Add("Press_Ease", &GButton::Press_Ease);
  fields.Add("Recover_Ease", &GButton::Recover_Ease);
  fields.Add("TargetScale", &GButton::TargetScale);
}
ENGINE_REGISTER_TYPE(GButton);

GButton::Lanes& GButton::ClickBusy() { return clickBusy; }

GButton::Lanes& GButton::ClickBusyOwner() { return clickBusyOwner; }

void GButton::UnlockAllBusy() {
  clickBusy = clickBusyOwner = {};
  displacedOwners = {};
}

GButton::Lanes GButton::SuspendClickBusy() { return std::exchange(clickBusy, {}); }

void GButton::RestoreClickBusy(std::span<const std::string> saved) {
  for (std::size_t lane = 0; lane < std::min(saved.size(), clickBusy.size()); ++lane) {
    // A newer occupant is kept, and a saved click that has ended is not put back, since nothing
    // would release it.
    if (clickBusy[lane].empty() && clickBusyOwner[lane] == saved[lane]) {
      clickBusy[lane] = saved[lane];
    }
  }
}

bool GButton::IsLaneFree(int lane, const std::string& buttonName) {
  std::string& occupant = clickBusy[lane];
  if (IsHeld(lane)) {
    Log::Error("Btn " + buttonName + " Locked By " + occupant);
    return false;
  }
  // A long press sets no owner, so it does not hold the lane either, and a click clears its entry
  // here.
  if (!occupant.empty()) {
    Log::Warning("Btn " + buttonName + " 清理残留占用(占道者已不在运行): " + occupant);
    occupant.clear();
  }
  return true;
}

int GButton::Lane() const {
  if (Level < 1 || Level > kLaneCount) {
    throw Error(ErrorKind::OutOfRange, Format("Level {0} is not a click lane", Level));
  }
  return Level - 1;
}

bool GButton::IsPressLong() const { return SecondsSince(_mouseDownTime) >= _longPressTime; }

bool GButton::IsCoolingDown() const { return SecondsSince(LastClickTime) < Cd; }

std::optional<std::string> GButton::GetClickBlockReason() const {
  if (!_clickFunc) return "没挂 ClickFunc(SetClickFunc 还没调, 或界面没走完 LoadRootViewObject)";
  if (!IsInteractable()) return "按钮不可交互(interactable=false 或被 CanvasGroup 关了交互)";
  // The range is checked first because `Lane` throws, while this query should only report.
  if (Level >= 1 && Level <= kLaneCount && IsHeld(Lane())) {
    return Format("Level{0} 并发道被 [{1}] 占着", Level, clickBusy[Lane()]);
  }
  if (IsCoolingDown()) return Format("点得太快(Cd={0}s 没过)", Cd);
  return std::nullopt;
}

void GButton::OnEnable() {
  originalScale = GetTransform().LocalScale();
  // This starts the cooldown too: with `Cd` at 0.5, a click in the first half second after
  // enabling is ignored.
  LastClickTime = Time::Wall();
}

void GButton::OnDisable() {
  // No release reaches a disabled button, and the next enabling must not take a pressed scale for
  // the original.
  const bool wasPressed = std::exchange(_mousePressing, false);
  if (AnimType != GButtonAnimType::Scale || !(wasPressed || tween_.IsActive())) return;
  tween_.Kill();
  GetTransform().SetLocalScale(originalScale);
}

void GButton::OnUpdate() {
  if (!_mousePressing || !longPressFunc || longPressRunning_ || SeveralFingersAreDown()) return;
  // The lane must be empty, not merely unheld. While the button stays pressed this is tried again
  // at each update, so the long press can begin once the lane is free.
  if (!clickBusy[Lane()].empty() || !IsPressLong()) return;
  _forceEndLongPress = false;
  LongPressMethod().Forget();
}

void GButton::OnPointerDown(PointerEvent& event) {
  if (SeveralFingersAreDown() || !IsInteractable()) return;
  _mousePressing = true;
  _mouseDownTime = Time::Wall();
  event.selectedObject = Owner();
  ScaleTo(TargetScale, Press_duration, Press_Ease);
}

void GButton::OnPointerUp(PointerEvent& event) {
  event.selectedObject = Owner();
  _mousePressing = false;
  ScaleTo(originalScale, Recover_duration, Recover_Ease);
}

void GButton::OnPointerEnter(PointerEvent& event) { event.selectedObject = Owner(); }

void GButton::OnPointerExit(PointerEvent& event) { event.selectedObject = Owner(); }

void GButton::ScaleTo(Vec3 scale, float seconds, Ease ease) {
  if (AnimType != GButtonAnimType::Scale) return;
  // Otherwise the press and the recovery could both drive the scale.
  tween_.Kill();
  tween_ = Tweens::Scale(GetTransform(), scale, seconds, {.ease = ease});
}

void GButton::OnPointerClick(PointerEvent& event) {
  // The press time counts from the last pointer down, so letting go after a long press is no
  // click, even without a long-press handler.
  if (!_clickFunc || IsPressLong() || !IsLaneFree(Lane(), Owner().name) || IsCoolingDown()) return;
  // Set before the handler runs, so the cooldown counts from the click and not from the handler's
  // end.
  LastClickTime = Time::Wall();
  event.selectedObject = Owner();
  if (!ClickSfx.empty()) SceneAudio::PlaySfx(ClickSfx);
  KeepButtonBusy(event).Forget();
}

Task<> GButton::KeepButtonBusy(PointerEvent event) {
  // Lane and path are fixed here, since the release must match what was taken even if the button
  // is moved or its `Level` changes meanwhile.
  const int lane = Lane();
  const std::string path = GUtil::GetHierarchyPath(GetTransform());
  TakeLane(lane, path);
  const ScopeGuard release([&] { ReleaseLane(lane, path); });
  Log::Information("OnPointerClick " + path);

  const auto cell = Owner().GetComponentInParent<ITutorialScrollCell>();
  // Read before the handler, so that both scroll messages carry the same id even if the cell
  // changes its content.
  const std::string contentId = cell ? cell->ContentId() : "";
  TutorialBridge::Send("BtnClick", path);
  if (!contentId.empty()) TutorialBridge::Send("ScrollBtnClick", contentId);

  co_await RunHandler(_clickFunc, event);

  TutorialBridge::Send("BtnClickDone", path);
  if (!contentId.empty()) TutorialBridge::Send("ScrollBtnClickDone", contentId);
}

Task<> GButton::LongPressMethod() {
  const int lane = Lane();
  clickBusy[lane] = GUtil::GetHierarchyPath(GetTransform());
  longPressRunning_ = true;  // the lane alone does not tell: a popup or a click may empty it
  const ScopeGuard release([&] {
    clickBusy[lane].clear();
    longPressRunning_ = false;
  });
  Log::Information("OnPointerClick " + clickBusy[lane]);

  const auto goesOn = [this] { return _mousePressing && !_forceEndLongPress && longPressFunc; };
  while (goesOn()) {
    co_await RunHandler(longPressFunc);
    // `addTime` is in seconds, so 0.15 waits 150 ms after each run of the handler. The second
    // check skips the wait if the press ended during that run.
    if (goesOn()) co_await Delay(FloorToInt(glm::round(addTime * 1000)));
  }
  // The guard is still in force, so this button starts no new long press until the end handler is
  // done.
  if (longPressEndFunc) co_await RunHandler(longPressEndFunc);
}

}  // namespace Quarn::GameFramework
