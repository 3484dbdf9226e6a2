/*
 * Takes one view object through repeated openings: it is activated transparent and without input,
 * preloads, appears, plays its enter animation and only then accepts clicks. An answer ends the
 * opening through `Finish`, which hides the root and stores the result twice: in `State`, which
 * the next opening resets, and in a shared cell that belongs to this opening alone. Code that
 * waits takes the cell first, and so can tell afterwards whether its own opening has ended.
 */
#include "ui/base_popup.h"

#include <utility>

#include "assets/asset_loader.h"
#include "boot/services/loc_label.h"
#include "boot/services/log.h"
#include "engine/base/scope_guard.h"
#include "engine/base/type_name.h"
#include "engine/canvas/canvas_group.h"
#include "engine/content/asset_source.h"
#include "engine/scene/template.h"
#include "engine/tasks/waits.h"
#include "ui/g_button.h"
#include "ui/ui_extensions.h"

namespace Quarn::GameFramework {

using namespace Engine;

Task<> BasePopup::BindObjects(Ref<Transform> /*root*/) { co_return; }

Task<> BasePopup::Preload() { co_return; }

Task<> BasePopup::PlayEnterAnimAsync(CancellationToken /*token*/) { co_return; }

Task<> BasePopup::PlayExitAnimAsync(CancellationToken /*token*/) { co_return; }

Task<> BasePopup::ClickBtnCancel(PointerEvent /*event*/) {
  co_await CloseAsync(PopupResult::Cancel);
}

Task<> BasePopup::ClickBtnConfirm(PointerEvent /*event*/) {
  co_await CloseAsync(PopupResult::Confirm);
}

// Does not go through `CloseAsync`, so a subclass's override of that is not run here.
void BasePopup::InstantClose() {
  Finish(PopupResult::Cancel);
  Log::Debug(ClassName() + " InstantClose");
}

std::string BasePopup::ClassName() const { return SimpleTypeName(typeid(*this)); }

// Fills the cell that the current waiters hold and puts a fresh one in its place for the next
// opening.
void BasePopup::Finish(PopupResult result) {
  opening_ = false;
  State = result;
  *std::exchange(nextResult_, std::make_shared<PopupResult>()) = result;
  Inactivate();
}

Task<> ViewPopup::LoadViewObject(std::string templatePath, bool mainProjRes) {
  Ref<SceneObject> root;
  if (mainProjRes) {
    root = BuiltInResources().Load<Template>(templatePath)->Instantiate();
  } else {
    root = co_await AssetLoader::InstantiateRootObject(templatePath);
  }
  // `InstantOpen` compares this name, so a path ending in "TempInfoPopup" plus an extension gets
  // that popup's exemption.
  root->name = Path(templatePath).stem();
  co_await BindObjects(root->GetTransform());
}

Task<> ViewPopup::BindObjects(Ref<Transform> root) {
  view_ = MakeView(root->Owner());
  // The pointers are to virtual methods, so a click runs a subclass's override if there is one.
  Wire(BtnConfirm(), &ViewPopup::ClickBtnConfirm);
  Wire(BtnCancel(), &ViewPopup::ClickBtnCancel);
  if (ClickBlockClose()) Wire(BtnBlock(), &ViewPopup::ClickBtnCancel);
  co_return;
}

void ViewPopup::Wire(const Ref<GButton>& button, ClickStep step) {
  if (!button) return;
  // The button keeps the popup, which can therefore be answered after its maker has dropped it.
  button->SetClickFunc([self = shared_from_this(), step](const PointerEvent& event) {
    return (*self.*step)(event);
  });
}

Task<PopupResult> ViewPopup::Open(CancellationToken token) {
  PopToken = token;
  const ScopeGuard restore(
      [saved = GButton::SuspendClickBusy()] { GButton::RestoreClickBusy(saved); });
  // Must be taken before opening: a closing during `Preload` or the animation replaces the cell,
  // and the new one would still say `Waiting`.
  const std::shared_ptr<const PopupResult> result = NextResult();
  co_await InstantOpen(token);
  if (*result == PopupResult::Waiting) co_await WaitResult(token);
  // `WaitResult` also ends when a subclass sets `State` without `Finish`; the cell is then still
  // `Waiting`, and `State` has the answer.
  co_return *result == PopupResult::Waiting ? State : *result;
}

Task<> ViewPopup::InstantOpen(CancellationToken token) {
  // Overlapping openings of the exempt popup share one cell, so a single answer ends them all.
  if (View().Object->name != "TempInfoPopup") RequireClosed();
  const Ref<CanvasGroup> group = View().RootCanvasGroup();
  const auto closed = [result = NextResult()] { return *result != PopupResult::Waiting; };
  opening_ = true;
  Log::Debug(ClassName() + " Open");
  State = PopupResult::Waiting;

  // Both come before `Activation`, so that the unfinished popup is neither seen nor clicked while
  // it preloads.
  UIExtensions::SetInteractable(*group, false);
  group->alpha = 0;
  Activation();
  co_await Preload();
  if (closed()) co_return;  // and perhaps opened again, which this run must not disturb

  RefreshLocLables();
  group->alpha = 1;
  co_await PlayEnterAnimAsync(token);
  if (!closed()) UIExtensions::SetInteractable(*group, true);
}

Task<> ViewPopup::PlayEnterAnimAsync(CancellationToken token) {
  const Ref<Animator> animator = View().Animator();
  if (!animator) co_return;
  animator->SetEnabled(true);
  animator->Play(EnterAnimHash, 0);
  co_await NextFrame(token);
  // Unscaled time lets the popup become clickable even while game time is stopped.
  co_await Delay(animator->CurrentState(0).Milliseconds(), Clock::Unscaled, token);
}

Task<> ViewPopup::WaitResult(CancellationToken token) {
  const std::shared_ptr<const PopupResult> result = NextResult();
  co_await WaitWhile(
      [&] { return State == PopupResult::Waiting && *result == PopupResult::Waiting; }, token);
}

Task<> ViewPopup::CloseAsync(PopupResult result) {
  UIExtensions::SetInteractable(*View().RootCanvasGroup(), false);
  Finish(result);
  Log::Debug(Format("{0} Cloesd with {1}", ClassName(), result));
  co_return;
}

void ViewPopup::RefreshLocLables() const {
  if (!view_) return;
  // Inactive labels are included because they may be shown later in the same opening.
  for (const auto& label :
       view_->Object->GetComponentsInChildren<LocLabel>(Search::IncludeInactive)) {
    label->RefreshText();
  }
}

void ViewPopup::RequireClosed() const {
  if (Opening()) throw Error(ErrorKind::General, View().Object->name + " already open");
}

}  // namespace Quarn::GameFramework
