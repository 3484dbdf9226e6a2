/*
 * Fills a view object's references from its root when it is made. `TakeRoot` collects what every
 * view has; the base `Initialize` adds the hub and leaves binding to the maker, while
 * `InitializeByHub` binds as well. The subclasses here call the base first and then look up their
 * own canvas parts.
 */
#include "ui/view_object.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic_raycaster.h"
#include "ui/parameter_sets.h"
#include "ui/ui_extensions.h"
#include "ui/ui_state_controller.h"

namespace Quarn::GameFramework {

using namespace Engine;

void ViewObject::Initialize(const Ref<SceneObject>& root) {
  TakeRoot(*root);
  CrHub = root->GetComponent<ComponentRefHub>();
}

void ViewObject::InitializeByHub(const Ref<ComponentRefHub>& hub) {
  TakeRoot(hub->Owner());
  CrHub = hub;
  // Has to come after `CrHub` is set, because `Bind` reads the fields from it.
  BindCrComponents();
}

void ViewObject::TakeRoot(SceneObject& root) {
  Object = root;
  Transform = root.GetTransform();
  StateController = root.GetComponent<UIStateController>();
  ParameterSets = root.GetComponent<GameFramework::ParameterSets>();
}

void UIViewObject::Initialize(const Ref<SceneObject>& root) {
  ViewObject::Initialize(root);
  InitializeUI();
}

void UIViewObject::InitializeByHub(const Ref<ComponentRefHub>& hub) {
  ViewObject::InitializeByHub(hub);
  // On this path the hub's fields are already bound; when called from `Initialize` they are not
  // yet.
  InitializeUI();
}

void UIViewObject::InitializeUI() {
  Ref<SceneObject> holder = Object;
  // A group on the root makes the root the holder, and `RootCanvas` stays null.
  if (!Object->GetComponent<CanvasGroup>()) {
    RootCanvas = Object->GetComponentInChildren<Canvas>(Search::IncludeInactive);
    if (!RootCanvas) return;
    UIExtensions::SetCanvasUICamera(*RootCanvas);
    holder = RootCanvas->Owner();
  }
  RootCanvasGroup = holder->GetComponent<CanvasGroup>();
  RootRaycaster = holder->GetComponent<GraphicRaycaster>();
}

void PopupViewObject::Initialize(const Ref<SceneObject>& root) {
  ViewObject::Initialize(root);
  rootCanvasGroup_ = root->GetComponent<CanvasGroup>();
  // Qualified because the member function `Animator` hides the type's name here.
  animator_ = root->GetComponent<Engine::Animator>();
}

void SubUIViewObject::Initialize(const Ref<SceneObject>& root) {
  ViewObject::Initialize(root);
  RootCanvasGroup = root->GetComponent<CanvasGroup>();
}

void ScrollCellViewObject::Initialize(const Ref<SceneObject>& root) {
  ViewObject::Initialize(root);
  canvasGroup_ = root->GetComponent<Engine::CanvasGroup>();
}

}  // namespace Quarn::GameFramework
