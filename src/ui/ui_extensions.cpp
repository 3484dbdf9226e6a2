/*
 * Sets up canvases and shows, hides or clears parts of a view. The canvas group helpers set
 * visibility and input flags together, and the child helpers skip references that are empty.
 */
#include "ui/ui_extensions.h"

#include "boot/services/camera_mgr.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

void UIExtensions::SetCanvasUICamera(Canvas& canvas) {
  canvas.worldCamera = Require(CameraMgr::Instance(), "the camera service").CameraUI();
  canvas.sortingLayer = SortingLayer::Named("UI");
}

void UIExtensions::Hide(CanvasGroup& group) {
  group.alpha = 0;
  group.interactable = false;
  group.blocksRaycasts = false;
}

void UIExtensions::Show(CanvasGroup& group) {
  group.alpha = 1;
  SetInteractable(group, true);
}

void UIExtensions::LockShow(CanvasGroup& group) {
  group.alpha = 1;
  SetInteractable(group, false);
}

void UIExtensions::SetInteractable(CanvasGroup& group, bool interactable) {
  group.interactable = interactable;
  // Stays true when `interactable` is false, so a group locked by `LockShow` still keeps the
  // pointer from what lies behind it; `Hide` is what lets it through.
  group.blocksRaycasts = true;
}

void UIExtensions::DestroyChildren(Transform& transform) {
  for (const Ref<SceneObject>& child : transform.Owner().Children()) {
    if (child) child->Destroy();
  }
}

void UIExtensions::HideChildren(SceneObject& object, bool OnlyDirectChildren) {
  for (const Ref<SceneObject>& below :
       OnlyDirectChildren ? object.Children() : object.SelfAndDescendants(Search::ActiveOnly)) {
    // `SelfAndDescendants` also yields `object`, which must stay switched on.
    if (below && below.Get() != &object) below->SetActive(false);
  }
}

}  // namespace Quarn::GameFramework
