#pragma once

#include <map>
#include <queue>
#include <string>
#include <vector>

#include "engine/animation/tween.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace Engine {
class Animator;
class Canvas;
class Label;
class RectTransform;
class Slider;
}  // namespace Engine

namespace Quarn::GameFramework {

class GButton;

/// One layout of the loading screen.
class LoadingObject : public Engine::Component {
 public:
  std::string Id;
  Engine::Ref<Engine::Slider> Slider;
  std::vector<Engine::Ref<Engine::Label>> LabelList;
  // For the hot-update code; the framework drives neither.
  Engine::Ref<Engine::Animator> Animator;
  Engine::Ref<GButton> BtnBlock;

  Engine::Tween SliderTweener;
  /// The bar is never sent below it.
  float RuntimeValue = 0;

  static void Describe(Engine::Fields<LoadingObject>& fields);

  /// Empties the labels and the bar.
  void Reset();
  /// Stops the bar at `value`, and makes that the floor.
  void HoldAt(float value);
};

/// The resident loading screen, which shows one of its layouts at a time, and an effect at every
/// tap. The first child of its template carries the canvas. The operations need `Init` first; those
/// on the bar and the labels do nothing while no layout is shown.
class LoadingPopup : public Engine::Component {
 public:
  std::vector<Engine::Ref<LoadingObject>> LoadingObjectList;
  Engine::Ref<Engine::SceneObject> clickFx;

  static void Describe(Engine::Fields<LoadingPopup>& fields);

  /// Makes it from the built-in resource "LoadingPopup/LoadingPopup".
  static Engine::Task<> Init();
  static bool Exists();
  /// Hides it, and destroys an earlier one of its id.
  static void AddLoadingObject(const Engine::Ref<LoadingObject>& loadingObject);

  /// Refused, with an error in the log, while another is shown.
  static void Show(const std::string& id);
  static void Close();

  /// Moves the bar over `duration` seconds of game time.
  static void SetValue(float newValue, float duration);
  /// Does nothing for an index beyond the labels.
  static void SetLabelText(const std::string& text, int idx = 0);
  static void ResetValue();
  /// Fills the bar over and over, in unscaled time.
  static void PlayFakeLoop(float duration);
  static void StopFakeLoopAndFill();
  static void Pause();
  /// The bar's tweens start again from their beginning.
  static void Resume();

  static void ShowClickFx(Engine::Vec2 screenPosition);

 private:
  void OnUpdate() override;

  void SetUp();
  void Register(const Engine::Ref<LoadingObject>& loadingObject);
  Engine::Ref<Engine::SceneObject> TakeClickFx();
  Engine::Task<> PlayClickFx(Engine::Vec2 screenPosition);

  std::map<std::string, Engine::Ref<LoadingObject>> loadingObjectDic;
  Engine::Ref<LoadingObject> currentLoadingObject;
  Engine::Tween fakeLoopTweener;
  Engine::Ref<Engine::Canvas> rootCanvas;
  Engine::Ref<Engine::RectTransform> rootRect;
  std::queue<Engine::Ref<Engine::SceneObject>> clickFxPool;
};

}  // namespace Quarn::GameFramework
