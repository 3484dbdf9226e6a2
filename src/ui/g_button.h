#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/tween.h"
#include "engine/base/date_time.h"
#include "engine/canvas/selectable.h"
#include "engine/tasks/task.h"

namespace Engine {
class CanvasImage;
class Label;
}  // namespace Engine

namespace Quarn::GameFramework {

class UIStateController;

/// `Fx` has no effect of its own.
enum class GButtonAnimType { None, Scale, Fx };
ENGINE_ENUM_NAMES(GButtonAnimType, None, Scale, Fx);

/// A component of a list or grid cell. The tutorial hears of a click inside the cell under its id.
class ITutorialScrollCell {
 public:
  virtual ~ITutorialScrollCell() = default;

  virtual std::string ContentId() const = 0;
};

/// The button of the whole UI. While its click handler runs it holds one of ten process-wide
/// lanes, and clicks on the buttons of that lane are ignored.
class GButton : public Engine::Selectable,
                public Engine::IPointerClickHandler,
                public Engine::IPointerHoverHandler {
 public:
  using ClickFunc = std::function<Engine::Task<>(Engine::PointerEvent event)>;
  using LongPressFunc = std::function<Engine::Task<>()>;
  /// One hierarchy path for each lane; "" where it is empty.
  using Lanes = std::array<std::string, 10>;

  Engine::Ref<UIStateController> StateController;
  /// Empty for silence.
  std::string ClickSfx = "btn_click1";
  std::vector<Engine::Ref<Engine::CanvasImage>> RelatedImages;
  /// The first is the caption.
  std::vector<Engine::Ref<Engine::Label>> RelatedTexts;
  /// Where a view attaches a badge.
  Engine::Ref<Engine::Transform> RedPointRoot;

  /// The least seconds between two of its clicks.
  float Cd = 0.02F;
  /// Its lane, from 1 to 10. Using another is an out-of-range error.
  int Level = 1;
  /// Of the last accepted click, or of the last enabling.
  Engine::DateTime LastClickTime;
  /// Seconds of game time between two calls of the long-press handler.
  float addTime = 0.1F;

  GButtonAnimType AnimType = GButtonAnimType::Scale;
  float Press_duration = 0.2F;
  float Recover_duration = 0.2F;
  Engine::Ease Press_Ease = Engine::Ease::OutExpo;
  Engine::Ease Recover_Ease = Engine::Ease::OutExpo;
  Engine::Vec3 TargetScale{0.9F};

  static void Describe(Engine::Fields<GButton>& fields);

  Engine::RectTransform& RectTransform() const { return GetRect(); }

  void SetClickFunc(ClickFunc handler) { _clickFunc = std::move(handler); }
  void ClearEvent() { _clickFunc = nullptr; }
  /// Called again and again once a press has been held for 0.8 s. Such a press is never a click.
  void SetLongPressFunc(LongPressFunc handler) { longPressFunc = std::move(handler); }
  void SetLongPressEndFunc(LongPressFunc handler) { longPressEndFunc = std::move(handler); }
  /// Ends the running long press; another starts if the press is still held.
  void ForceLongPressEnd() { _forceEndLongPress = true; }
  /// Does nothing.
  void Interrupt() {}
  /// Why a click would be ignored now; nothing if it would not.
  std::optional<std::string> GetClickBlockReason() const;

  void OnPointerClick(Engine::PointerEvent& event) override;

  // The lanes.

  /// What blocks each lane.
  static Lanes& ClickBusy();
  /// The latest click whose handler is still running in each lane. An occupant that is not its
  /// owner is stale.
  static Lanes& ClickBusyOwner();
  // All three leave every lane empty.
  static void Init() { UnlockAllBusy(); }
  static void ResetClickBusy() { UnlockAllBusy(); }
  static void UnlockAllBusy();
  /// Frees every lane for a popup's buttons, and answers the occupants.
  static Lanes SuspendClickBusy();
  /// Puts back those occupants that still own their lane, where that is free.
  static void RestoreClickBusy(std::span<const std::string> saved);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void OnPointerDown(Engine::PointerEvent& event) override;
  void OnPointerUp(Engine::PointerEvent& event) override;
  void OnPointerEnter(Engine::PointerEvent& event) override;
  void OnPointerExit(Engine::PointerEvent& event) override;

 private:
  static constexpr float _longPressTime = 0.8F;

  static bool IsLaneFree(int lane, const std::string& buttonName);

  /// Checked against the number of lanes.
  int Lane() const;
  bool IsPressLong() const;
  bool IsCoolingDown() const;
  void ScaleTo(Engine::Vec3 scale, float seconds, Engine::Ease ease);
  Engine::Task<> KeepButtonBusy(Engine::PointerEvent event);
  Engine::Task<> LongPressMethod();

  ClickFunc _clickFunc;
  LongPressFunc longPressFunc;
  LongPressFunc longPressEndFunc;
  Engine::DateTime _mouseDownTime;
  bool _mousePressing = false;
  bool _forceEndLongPress = false;
  bool longPressRunning_ = false;
  Engine::Vec3 originalScale{1};
  Engine::Tween tween_;
};

}  // namespace Quarn::GameFramework
