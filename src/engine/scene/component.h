#pragma once

#include "engine/base/ref.h"
#include "engine/content/asset.h"

namespace Engine {

class SceneObject;
class Transform;
struct TypeInfo;
template <class T>
class Fields;

/// A piece of a scene object's behaviour. A subclass overrides the steps that it needs; an error
/// out of one goes to the console and stops nothing else.
class Component : public Object, public Authored {
 public:
  /// A null-reference error once that object is destroyed.
  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  const TypeInfo& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// True between `OnEnable` and `OnDisable`.
  bool IsActiveAndEnabled() const { return running_; }

  /// Removes it from its object: at the end of the frame in play, else at once.
  void Destroy();

 private:
  friend class LifeCycle;
  friend class ObjectReader;
  friend class SceneObject;

  /// Once, when its object is first active, enabled or not. When a hierarchy becomes active, every
  /// `OnCreate` in it runs before the first `OnEnable`.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, before its first per-frame step.
  virtual void OnStart() {}
  // A component that inherits one of these two is not visited for it again.
  virtual void OnUpdate() { hasUpdate_ = false; }
  virtual void OnLateUpdate() { hasLateUpdate_ = false; }
  virtual void OnDisable() {}
  /// Only after an `OnCreate`.
  virtual void OnDestroy() {}

  /// While enabled: its object, or one above it, has another parent.
  virtual void OnParentChanged() {}
  /// While enabled: a child of its object came, went or changed places.
  virtual void OnChildrenChanged() {}

  /// The per-frame steps of a lower order run earlier.
  virtual int ExecutionOrder() const { return 0; }
  virtual bool RunsInEditMode() const { return false; }
  /// Whether an object may carry several components of this type.
  virtual bool AllowsMultiple() const { return true; }

  bool IsAwake() const;
  void CreateIfDue();
  void EnableOrDisableIfDue();
  void Retire();
  void DestroyNow();

  Ref<SceneObject> owner_;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool retired_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
};

}  // namespace Engine
