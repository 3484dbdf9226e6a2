#pragma once

namespace Engine {
class Canvas;
class CanvasGroup;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Quarn::GameFramework {

/// Shorthands for showing, hiding and clearing parts of a view.
class UIExtensions {
 public:
  /// Also puts it on the sorting layer "UI".
  static void SetCanvasUICamera(Engine::Canvas& canvas);

  static void Hide(Engine::CanvasGroup& group);
  static void Show(Engine::CanvasGroup& group);
  /// Visible and in the pointer's way, but not to be used.
  static void LockShow(Engine::CanvasGroup& group);
  /// Either way it is in the pointer's way.
  static void SetInteractable(Engine::CanvasGroup& group, bool interactable);

  static void DestroyChildren(Engine::Transform& transform);
  /// Switches off its children, or all of its descendants that are active.
  static void HideChildren(Engine::SceneObject& object, bool OnlyDirectChildren);
};

}  // namespace Quarn::GameFramework
