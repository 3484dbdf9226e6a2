#pragma once

#include <string>

#include "engine/scene/scene_object.h"
#include "ui/component_ref_hub.h"

namespace Engine {
class Animator;
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
}  // namespace Engine

namespace Quarn::GameFramework {

class ParameterSets;
class UIStateController;

/// Typed access to the components of one instantiated template. A subclass has a field for each key
/// of the template's hub, named like that key. Its maker calls `Initialize` and then
/// `BindCrComponents`, or `InitializeByHub` alone. It never destroys its object.
class ViewObject {
 public:
  /// 0 until a pool assigns it.
  int Id = 0;
  /// For its users; the framework never sets it.
  std::string Sid;

  // The template's root, and what is on it.
  Engine::Ref<Engine::SceneObject> Object;
  Engine::Ref<Engine::Transform> Transform;
  Engine::Ref<ComponentRefHub> CrHub;
  Engine::Ref<GameFramework::ParameterSets> ParameterSets;
  Engine::Ref<UIStateController> StateController;

  virtual ~ViewObject() = default;

  virtual void Initialize(const Engine::Ref<Engine::SceneObject>& root);
  /// Takes the hub's object as the root, and binds.
  virtual void InitializeByHub(const Engine::Ref<ComponentRefHub>& hub);
  virtual void BindCrComponents() = 0;

 protected:
  template <class T>
  void Bind(Engine::Ref<T>& field, const std::string& key) const {
    field = CrHub->Get<T>(key);
  }

 private:
  void TakeRoot(Engine::SceneObject& root);
};

/// A whole view, with a canvas of its own or a canvas group on its root.
class UIViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::Canvas> RootCanvas;
  Engine::Ref<Engine::CanvasGroup> RootCanvasGroup;
  Engine::Ref<Engine::GraphicRaycaster> RootRaycaster;

  void Initialize(const Engine::Ref<Engine::SceneObject>& root) override;
  void InitializeByHub(const Engine::Ref<ComponentRefHub>& hub) override;
  /// Takes the canvas group and the raycaster of the root. If that has no group, takes the first
  /// canvas below it, gives that the UI camera, and takes the two from there.
  virtual void InitializeUI();
};

class PopupViewObject : public ViewObject {
 public:
  void Initialize(const Engine::Ref<Engine::SceneObject>& root) override;

  const Engine::Ref<Engine::Animator>& Animator() const { return animator_; }
  const Engine::Ref<Engine::CanvasGroup>& RootCanvasGroup() const { return rootCanvasGroup_; }
  /// Empty unless a subclass sets it.
  const Engine::Ref<Engine::GraphicRaycaster>& RootRaycaster() const { return rootRaycaster_; }

 protected:
  Engine::Ref<Engine::Animator> animator_;
  Engine::Ref<Engine::CanvasGroup> rootCanvasGroup_;
  Engine::Ref<Engine::GraphicRaycaster> rootRaycaster_;
};

/// A part of a view.
class SubUIViewObject : public ViewObject {
 public:
  Engine::Ref<Engine::CanvasGroup> RootCanvasGroup;

  void Initialize(const Engine::Ref<Engine::SceneObject>& root) override;
};

/// A cell of a list or grid.
class ScrollCellViewObject : public ViewObject {
 public:
  void Initialize(const Engine::Ref<Engine::SceneObject>& root) override;

  const Engine::Ref<Engine::CanvasGroup>& CanvasGroup() const { return canvasGroup_; }

 private:
  Engine::Ref<Engine::CanvasGroup> canvasGroup_;
};

/// A new `T`, initialised with `root` and bound.
template <std::derived_from<ViewObject> T>
std::shared_ptr<T> MakeViewObject(const Engine::Ref<Engine::SceneObject>& root) {
  auto view = std::make_shared<T>();
  view->Initialize(root);
  view->BindCrComponents();
  return view;
}

}  // namespace Quarn::GameFramework
