/*
 * Drives a resident loading screen through static calls that act on one shared instance. Init
 * builds and publishes it, Register files the layouts by id, Show picks the current one, and the
 * calls for the bar and the labels work on that one until Close. The bar can be moved by two
 * separate tweens: the layout's own for progress, and the popup's for the fake loop. Independently
 * of the layouts, each update looks for a tap and plays a pooled effect there.
 */
#include "ui/loading_popup.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "boot/services/camera_mgr.h"
#include "boot/services/log.h"
#include "engine/animation/animator.h"
#include "engine/base/scope_guard.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/screen_space.h"
#include "engine/canvas/slider.h"
#include "engine/content/asset_source.h"
#include "engine/host/host.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/tasks/waits.h"
#include "ui/g_button.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

constexpr int kClickFxMilliseconds = 1000;

Ref<LoadingPopup> instance;

// Starts from where the bar stands now. The bar is also the tween's target, which is how Pause and
// Resume reach the progress tween and the fake loop alike.
Tween TweenBar(Slider& bar, float to, float seconds, TweenOptions options = {}) {
  return Tweens::Value(
      bar, bar.Value(), to, seconds, [&bar](float value) { bar.SetValue(value); }, options);
}

/// Where a single finger came down, or the mouse button came up, in this frame.
std::optional<Vec2> TapOfThisFrame() {
  const Input& input = TheHost().input;
  if (TheHost().IsMobile()) {
    if (input.touchscreen && input.TouchCount() == 1 && input.touchscreen->press.pressedThisFrame) {
      return input.touchscreen->position;
    }
  } else if (input.mouse && input.mouse->press.releasedThisFrame) {
    return input.mouse->position;
  }
  return std::nullopt;
}

}  // namespace

void LoadingObject::Describe(Fields<LoadingObject>& fields) {
  fields.Add("Id", &LoadingObject::Id);
  fields.Add("Slider", &LoadingObject::Slider);
  fields.Add("LabelList", &LoadingObject::LabelList);
  fields.Add("Animator", &LoadingObject::Animator);
  fields.Add("BtnBlock", &LoadingObject::BtnBlock);
}
ENGINE_REGISTER_TYPE(LoadingObject);

void LoadingObject::Reset() {
  for (const Ref<Label>& label : LabelList) label->SetText("");
  HoldAt(0);
}

void LoadingObject::HoldAt(float value) {
  // A tween left running would overwrite the value at its next step.
  SliderTweener.Kill();
  Slider->SetValue(value);
  RuntimeValue = value;
}

void LoadingPopup::Describe(Fields<LoadingPopup>& fields) {
  fields.Add("LoadingObjectList", &LoadingPopup::LoadingObjectList);
  fields.Add("clickFx", &LoadingPopup::clickFx);
}
ENGINE_REGISTER_TYPE(LoadingPopup);

Task<> LoadingPopup::Init() {
  const Ref<SceneObject> root =
      BuiltInResources().Load<Template>("LoadingPopup/LoadingPopup")->Instantiate();
  const Ref<LoadingPopup> screen = root->GetComponent<LoadingPopup>();
  // On leaving Init this checks whether the screen was published. `instance` is set last, so a
  // missing component or a failure in SetUp destroys the half-built root, while a finished screen
  // is kept.
  const ScopeGuard dropIfFailed([&] {
    if (!screen || instance != screen) root->Destroy();
  });
  root->name = "LoadingPopup";
  Scenes::KeepAcrossLoads(*root);
  screen->SetUp();
  instance = screen;
  co_return;
}

bool LoadingPopup::Exists() { return static_cast<bool>(instance); }

void LoadingPopup::SetUp() {
  rootRect = Owner().Child(0).GetComponent<RectTransform>();
  rootCanvas = Owner().Child(0).GetComponent<Canvas>();
  rootCanvas->worldCamera = Require(CameraMgr::Instance(), "the camera service").CameraUI();
  for (const Ref<LoadingObject>& loadingObject : LoadingObjectList) Register(loadingObject);
}

void LoadingPopup::AddLoadingObject(const Ref<LoadingObject>& loadingObject) {
  instance->Register(loadingObject);
}

void LoadingPopup::Register(const Ref<LoadingObject>& loadingObject) {
  // A new id gets an empty entry here, so `earlier` is empty then. Registering the same object
  // again does not destroy it, but hides it and ends its turn as the current layout.
  const Ref<LoadingObject> earlier =
      std::exchange(loadingObjectDic[loadingObject->Id], loadingObject);
  if (earlier && earlier != loadingObject) earlier->Destroy();
  if (currentLoadingObject == earlier) currentLoadingObject = {};
  loadingObject->Reset();
  loadingObject->Owner().SetActive(false);
}

void LoadingPopup::Show(const std::string& id) {
  // This is a reference to the member, so the assignment further down makes the layout current.
  // Asking for the id already shown changes nothing and keeps its progress.
  Ref<LoadingObject>& shown = instance->currentLoadingObject;
  if (shown) {
    if (shown->Id != id) Log::Error("pre loading object not close");
    return;
  }
  const auto registered = instance->loadingObjectDic.find(id);
  if (registered == instance->loadingObjectDic.end()) {
    throw Error(ErrorKind::MissingKey, "There is no loading object \"" + id + "\"");
  }
  shown = registered->second;
  shown->Reset();
  shown->Owner().SetActive(true);
}

void LoadingPopup::Close() {
  // Reset stops the layout's own tween but not the loop, which would go on moving the bar of the
  // hidden layout.
  instance->fakeLoopTweener.Kill();
  const Ref<LoadingObject> shown = std::exchange(instance->currentLoadingObject, {});
  if (!shown) return;
  shown->Reset();
  shown->Owner().SetActive(false);
}

void LoadingPopup::SetValue(float newValue, float duration) {
  const Ref<LoadingObject> shown = instance->currentLoadingObject;
  if (!shown) return;
  // The target is never below the floor. After StopFakeLoopAndFill the floor is 1, so a call with
  // 0.3 still aims at 1; after a Reset it aims at 0.3. HoldAt moves the floor, this method does
  // not.
  shown->SliderTweener.Kill();
  shown->SliderTweener =
      TweenBar(*shown->Slider, std::max(shown->RuntimeValue, newValue), duration);
}

void LoadingPopup::SetLabelText(const std::string& text, int idx) {
  const Ref<LoadingObject> shown = instance->currentLoadingObject;
  if (shown && idx < std::ssize(shown->LabelList)) At(shown->LabelList, idx)->SetText(text);
}

void LoadingPopup::ResetValue() {
  if (const auto shown = instance->currentLoadingObject) shown->Reset();
}

void LoadingPopup::PlayFakeLoop(float duration) {
  if (!instance || !instance->currentLoadingObject) return;
  LoadingObject& shown = *instance->currentLoadingObject;
  instance->fakeLoopTweener.Kill();
  // TweenBar starts from the bar's present value, so holding it at 0 first makes the loop run from
  // 0 to 1. It also stops a tween begun by SetValue.
  shown.HoldAt(0);
  instance->fakeLoopTweener =
      TweenBar(*shown.Slider, 1, duration, {.clock = Clock::Unscaled, .loops = true});
}

void LoadingPopup::StopFakeLoopAndFill() {
  if (!instance) return;
  instance->fakeLoopTweener.Kill();
  // Killing the loop leaves the bar wherever it was; this fills it and raises the floor to 1.
  if (const auto shown = instance->currentLoadingObject) shown->HoldAt(1);
}

void LoadingPopup::Pause() {
  if (const auto shown = instance->currentLoadingObject) Tweens::Pause(*shown->Slider);
}

void LoadingPopup::Resume() {
  if (const auto shown = instance->currentLoadingObject) Tweens::Restart(*shown->Slider);
}

void LoadingPopup::OnUpdate() {
  if (const std::optional<Vec2> tap = TapOfThisFrame()) ShowClickFx(*tap);
}

void LoadingPopup::ShowClickFx(Vec2 screenPosition) {
  instance->PlayClickFx(screenPosition).Forget();
}

Ref<SceneObject> LoadingPopup::TakeClickFx() {
  // The pool grows when effects overlap: three taps within one second need three clones, which
  // later taps reuse.
  if (clickFxPool.empty()) return clickFx->Clone(rootRect->Owner(), true);
  const Ref<SceneObject> effect = clickFxPool.front();
  clickFxPool.pop();
  effect->SetActive(true);
  return effect;
}

Task<> LoadingPopup::PlayClickFx(Vec2 screenPosition) {
  const Ref<SceneObject> effect = TakeClickFx();
  const Vec2 local = ScreenToLocal(*rootRect, screenPosition, rootCanvas->ViewCamera());
  effect->GetTransform().SetLocalPosition({local, 0});
  // Unscaled time returns the effect to the pool even while game time stands still.
  co_await Delay(kClickFxMilliseconds, Clock::Unscaled);
  effect->SetActive(false);
  clickFxPool.push(effect);
}

}  // namespace Quarn::GameFramework
