#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/canvas/pointer_event.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "ui/view_object.h"

namespace Quarn::GameFramework {

class GButton;

enum class PopupResult { Waiting, Cancel, Confirm };
ENGINE_ENUM_NAMES(PopupResult, Waiting, Cancel, Confirm);

/// A modal view that is made once, hidden, and then opened and awaited as often as needed. It shows
/// and hides its root object, and never destroys it. Popups derive from `BasePopupOf`.
class BasePopup : public std::enable_shared_from_this<BasePopup> {
 public:
  static constexpr int EnterAnimHash = Engine::Animator::Hash("enter");
  static constexpr int ExitAnimHash = Engine::Animator::Hash("exit");

  /// From a template of the built-in resources (`mainProjRes`) or of the resource package.
  template <std::derived_from<BasePopup> T>
  static Engine::Task<std::shared_ptr<T>> Create(std::string templatePath, bool mainProjRes) {
    const auto popup = std::make_shared<T>();
    BasePopup& base = *popup;
    co_await base.LoadViewObject(std::move(templatePath), mainProjRes);
    base.Inactivate();
    co_return popup;
  }

  /// Over an object that is in the scene already.
  template <std::derived_from<BasePopup> T>
  static Engine::Task<std::shared_ptr<T>> Create2(Engine::Ref<Engine::Transform> root) {
    const auto popup = std::make_shared<T>();
    BasePopup& base = *popup;
    co_await base.BindObjects(std::move(root));
    base.Inactivate();
    co_return popup;
  }

  virtual ~BasePopup() = default;

  bool Opening() const { return opening_; }

  // The buttons that answer it; empty for one that it does not have.
  virtual Engine::Ref<GButton> BtnConfirm() const = 0;
  virtual Engine::Ref<GButton> BtnCancel() const = 0;
  /// The background, which cancels if `ClickBlockClose`.
  virtual Engine::Ref<GButton> BtnBlock() const = 0;
  virtual bool ClickBlockClose() const = 0;

  virtual Engine::Task<> LoadViewObject(std::string templatePath, bool mainProjRes) = 0;
  virtual Engine::Task<> BindObjects(Engine::Ref<Engine::Transform> root);
  /// Runs at each opening, while the popup is active but not yet visible.
  virtual Engine::Task<> Preload();
  virtual Engine::Task<> PlayEnterAnimAsync(Engine::CancellationToken token);
  /// Closes it with `Cancel`.
  virtual void InstantClose();

 protected:
  virtual Engine::Task<> ClickBtnCancel(Engine::PointerEvent event);
  virtual Engine::Task<> ClickBtnConfirm(Engine::PointerEvent event);
  virtual void Inactivate() = 0;
  virtual void Activation() = 0;
  virtual Engine::Task<> WaitResult(Engine::CancellationToken token) = 0;
  virtual Engine::Task<> CloseAsync(PopupResult result) = 0;
  /// For subclasses; the framework does not call it.
  virtual Engine::Task<> PlayExitAnimAsync(Engine::CancellationToken token);

  std::string ClassName() const;
  /// Ends the current opening with `result`, and hides the popup.
  void Finish(PopupResult result);
  /// Receives the result at the next closing. Unlike `State`, it keeps that when the popup opens
  /// again before its caller has looked.
  std::shared_ptr<const PopupResult> NextResult() const { return nextResult_; }

  /// The answer of the current opening.
  PopupResult State = PopupResult::Waiting;
  bool opening_ = false;

 private:
  std::shared_ptr<PopupResult> nextResult_ = std::make_shared<PopupResult>();
};

/// What `BasePopupOf` does, whatever the type of its view object. The root of the template needs a
/// hub and a canvas group, and may have an animator with the state "enter".
class ViewPopup : public BasePopup {
 public:
  /// For subclasses.
  std::string TokenGroupKey;
  /// That of the latest `Open`.
  Engine::CancellationToken PopToken;

  /// Shows it and waits for the answer, with the click lanes suspended meanwhile. A cancellation
  /// leaves it open.
  virtual Engine::Task<PopupResult> Open(Engine::CancellationToken token = {});
  /// Ends when it is shown and takes input. Opening an open popup is an error, unless its root is
  /// named "TempInfoPopup".
  virtual Engine::Task<> InstantOpen(Engine::CancellationToken token = {});

  Engine::Ref<GButton> BtnConfirm() const override { return {}; }
  Engine::Ref<GButton> BtnCancel() const override { return {}; }
  Engine::Ref<GButton> BtnBlock() const override { return {}; }
  bool ClickBlockClose() const override { return false; }

  Engine::Task<> LoadViewObject(std::string templatePath, bool mainProjRes) override;
  Engine::Task<> BindObjects(Engine::Ref<Engine::Transform> root) override;
  Engine::Task<> PlayEnterAnimAsync(Engine::CancellationToken token) override;

 protected:
  void Inactivate() override { View().Object->SetActive(false); }
  void Activation() override { View().Object->SetActive(true); }
  Engine::Task<> WaitResult(Engine::CancellationToken token) override;
  Engine::Task<> CloseAsync(PopupResult result) override;

  void RefreshLocLables() const;
  /// Throws the error of opening it again.
  void RequireClosed() const;
  PopupViewObject& View() const { return Engine::Require(view_, "the popup's view object"); }

 private:
  template <std::derived_from<PopupViewObject> T>
  friend class BasePopupOf;

  using ClickStep = Engine::Task<> (BasePopup::*)(Engine::PointerEvent);

  virtual std::shared_ptr<PopupViewObject> MakeView(Engine::SceneObject& root) const = 0;
  void Wire(const Engine::Ref<GButton>& button, ClickStep step);

  std::shared_ptr<PopupViewObject> view_;
};

/// The base of a popup whose template is bound by the view object `T`.
template <std::derived_from<PopupViewObject> T>
class BasePopupOf : public ViewPopup {
 public:
  T& ViewObject() const { return static_cast<T&>(View()); }

 protected:
  /// For a `BindObjects` that makes the view object in a way of its own.
  void SetViewObject(std::shared_ptr<T> view) { view_ = std::move(view); }

 private:
  std::shared_ptr<PopupViewObject> MakeView(Engine::SceneObject& root) const final {
    return MakeViewObject<T>(root);
  }
};

}  // namespace Quarn::GameFramework
