#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/services/log.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "ui/view_object.h"

namespace Quarn::GameFramework {

/// Reuses the clones of one template object, which it switches off. An instance is in use exactly
/// while its own object is switched on, so whoever switches it off gives it back.
class ObjectPool {
 public:
  /// The parent of new and recycled instances; at first the template's, unless one is given.
  Engine::Ref<Engine::Transform> Root;

 protected:
  explicit ObjectPool(const Engine::Ref<Engine::SceneObject>& templateObject);

  std::string RootName() const { return Root ? Root->Owner().name : ""; }
  /// Switched off.
  Engine::Ref<Engine::SceneObject> Clone() const { return template_->Clone(ObjectOf(Root), false); }
  void PutBack(Engine::SceneObject& instance) const;

  static Engine::Ref<Engine::SceneObject> ObjectOf(const Engine::Ref<Engine::Transform>& transform);

 private:
  Engine::Ref<Engine::SceneObject> template_;
};

/// Hands out view objects. Only `DestroyAll` may destroy their objects.
template <std::derived_from<ViewObject> T>
class ViewObjectPool : public ObjectPool {
 public:
  using List = std::vector<std::shared_ptr<T>>;

  explicit ViewObjectPool(const T& templateView) : ObjectPool(templateView.Object) {}
  explicit ViewObjectPool(const Engine::Ref<Engine::SceneObject>& templateObject)
      : ObjectPool(templateObject) {}
  ViewObjectPool(const Engine::Ref<Engine::Transform>& root,
                 const Engine::Ref<Engine::SceneObject>& templateObject)
      : ObjectPool(templateObject) {
    Root = root;
  }

  /// In the order of their making.
  const List& Pool() const { return pool; }

  /// The first free one, or a new one whose id and name are the new size of the pool.
  std::shared_ptr<T> GetOne() {
    const auto free = std::ranges::find_if(pool, IsFree);
    std::shared_ptr<T> view = free == pool.end() ? CreateNew() : *free;
    view->Object->SetActive(true);
    return view;
  }

  /// The first with that id, in use or not; else null.
  std::shared_ptr<T> GetById(int id) const {
    for (const std::shared_ptr<T>& view : pool) {
      if (view->Id == id) return view;
    }
    return nullptr;
  }

  /// One that is found is left as it is, also when it is free.
  std::shared_ptr<T> GetOrCreateById(int id) {
    std::shared_ptr<T> view = GetById(id);
    if (view) return view;
    view = CreateNew();
    Name(*view, id);
    return view;
  }

  List GetOpenAll() const {
    List open = pool;
    std::erase_if(open, IsFree);
    return open;
  }

  /// An id that no instance has is an error.
  void Recycle(int id) {
    const std::shared_ptr<T> view = GetById(id);
    if (!view) {
      throw Engine::Error(Engine::ErrorKind::General,
                          Engine::Format("{0} recycle [{1}] fail", RootName(), id));
    }
    PutBack(*view->Object);
  }

  void RecycleAll() {
    for (const std::shared_ptr<T>& view : List(pool)) PutBack(*view->Object);
  }

  void DestroyAll() {
    for (const std::shared_ptr<T>& view : std::exchange(pool, {})) {
      if (view->Object) view->Object->Destroy();
    }
  }

 private:
  static bool IsFree(const std::shared_ptr<T>& view) { return !view->Object->ActiveSelf(); }

  static void Name(T& view, int id) {
    view.Id = id;
    view.Object->name = std::to_string(id);
  }

  std::shared_ptr<T> CreateNew() {
    std::shared_ptr<T> view = MakeViewObject<T>(Clone());
    view->Object->SetActive(true);
    pool.push_back(view);
    Name(*view, static_cast<int>(pool.size()));
    return view;
  }

  List pool;
};

/// Hands out the first `T` on or below each instance; an empty one if the template has none.
/// Instances that were destroyed from outside are passed over.
template <std::derived_from<Engine::Component> T>
class ComponentPool : public ObjectPool {
 public:
  struct Instance {
    Engine::Ref<Engine::SceneObject> object;
    Engine::Ref<T> component;
  };

  explicit ComponentPool(const Engine::Ref<T>& templateComponent)
    requires(!std::same_as<T, Engine::Transform>)
      : ObjectPool(templateComponent->Owner()) {}
  explicit ComponentPool(const Engine::Ref<Engine::SceneObject>& templateObject)
      : ObjectPool(templateObject) {}
  /// The template is the first child of `root`.
  explicit ComponentPool(const Engine::Ref<Engine::Transform>& root)
      : ObjectPool(root->Owner().Child(0)) {}

  /// In the order of their making.
  const std::vector<Instance>& Pool() const { return pool; }

  /// The first free one, or a new one.
  Engine::Ref<T> GetOne() {
    const Instance instance = FirstFreeOrNew();
    instance.object->SetActive(true);
    return instance.component;
  }

  Engine::Ref<T> GetOne(const Engine::Ref<Engine::Transform>& parent) {
    const Instance instance = FirstFreeOrNew();
    instance.object->SetParent(ObjectOf(parent));
    instance.object->SetActive(true);
    return instance.component;
  }

  std::vector<Engine::Ref<T>> GetOpenAll() const {
    std::vector<Engine::Ref<T>> open;
    for (const auto& [object, component] : pool) {
      if (object && object->ActiveSelf()) open.push_back(component);
    }
    return open;
  }

  void RecycleAll() {
    for (const Instance& instance : std::vector(pool)) {
      if (instance.object) PutBack(*instance.object);
    }
  }

  void DestroyAll() {
    Log::Information(Engine::Format("{0} DestroyAll: {1}", RootName(), pool.size()));
    for (const Instance& instance : std::exchange(pool, {})) {
      if (instance.object) instance.object->Destroy();
    }
  }

 private:
  Instance FirstFreeOrNew() {
    for (const Instance& instance : pool) {
      if (instance.object && !instance.object->ActiveSelf()) return instance;
    }
    const Engine::Ref<Engine::SceneObject> clone = Clone();
    const Instance made{clone, clone->GetComponentInChildren<T>(Engine::Search::IncludeInactive)};
    clone->SetActive(true);
    pool.push_back(made);
    Log::Information(Engine::Format("{0} CreateNew: {1}", RootName(), pool.size()));
    return made;
  }

  std::vector<Instance> pool;
};

}  // namespace Quarn::GameFramework
