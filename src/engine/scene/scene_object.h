#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/ref.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/object_list.h"
#include "engine/scene/transform.h"

namespace Engine {

class Scene;

/// Whether a search enters objects that are switched off. It always looks at where it starts.
enum class Search { ActiveOnly, IncludeInactive };

/// What stays as it is when an object gets another parent.
enum class Keep { LocalPlacement, WorldPlacement };

/// A named node of a scene. It owns its components and its children.
class SceneObject final : public Object {
 public:
  /// An active object under `parent`, or at the root of the active scene.
  static Ref<SceneObject> Create(std::string name, const Ref<SceneObject>& parent = {});
  /// How many are in memory, those of templates included.
  static int LiveCount();

  ~SceneObject() override;

  std::string name;
  /// An index into the app's layers.
  int layer = 0;
  /// Made by a component at run time: not for editing or saving, and left out of clones.
  bool transient = false;

  Transform& GetTransform() const { return *transform_; }
  /// Empty for the objects of a template.
  Ref<Scene> GetScene() const;

  bool ActiveSelf() const { return activeSelf_; }
  /// In a scene, and switched on together with everything above it.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// A copy of it and all below it, with their authored fields, as the last child of `parent` or a
  /// root of the active scene. References within the copy point at the copy.
  Ref<SceneObject> Clone(const Ref<SceneObject>& parent = {},
                         std::optional<bool> active = std::nullopt) const;
  /// With all below it: at the end of the frame in play, else at once.
  void Destroy();

  // The hierarchy.

  Ref<SceneObject> Parent() const { return parent_; }
  /// Makes it the last child of `parent`, or a root of its scene.
  void SetParent(const Ref<SceneObject>& parent, Keep keep = Keep::LocalPlacement);
  SceneObject& Root();
  /// The names from its root down to it, such as "Canvas/Header/Title".
  std::string HierarchyPath() const;
  /// Whether it is `ancestor` or lies below it.
  bool IsWithin(const SceneObject& ancestor) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject& Child(int index) const { return *At(children_, index); }
  std::vector<Ref<SceneObject>> Children() const;
  /// Each object before its children.
  std::vector<Ref<SceneObject>> SelfAndDescendants(Search search);

  int SiblingIndex() const;
  /// An index beyond the ends means the nearer end.
  void SetSiblingIndex(int index);

  /// The first object at a path of names such as "cover_in/roof_inner" below this one.
  Ref<SceneObject> Find(std::string_view path, Search search = Search::IncludeInactive) const;

  // The components. `T` may be a base class or an interface.

  template <std::derived_from<Component> T>
  Ref<T> AddComponent() {
    return static_cast<T&>(AddComponent(TypeOf<T>()));
  }

  template <std::derived_from<Component> T>
  Ref<T> GetOrAddComponent() {
    const Ref<T> present = GetComponent<T>();
    return present ? present : AddComponent<T>();
  }

  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& component : components_) {
      if (T* const found = dynamic_cast<T*>(component.get())) return AsFound(*component, *found);
    }
    return {};
  }

  /// `cache`, looked up again if what it held is gone.
  template <class T>
  const Ref<T>& GetCached(Ref<T>& cache) const {
    if (!cache) cache = GetComponent<T>();
    return cache;
  }

  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> found;
    AppendComponents(found);
    return found;
  }

  /// On this object or below it.
  template <class T>
  Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const {
    Ref<T> found = GetComponent<T>();
    for (auto child = children_.begin(); !found && child != children_.end(); ++child) {
      if ((*child)->IsEntered(search)) found = (*child)->GetComponentInChildren<T>(search);
    }
    return found;
  }

  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) {
    std::vector<Ref<T>> found;
    for (const auto& object : SelfAndDescendants(search)) object->AppendComponents(found);
    return found;
  }

  /// On this object or the nearest above it, active or not.
  template <class T>
  Ref<T> GetComponentInParent() const {
    const Ref<T> own = GetComponent<T>();
    return own || !parent_ ? own : parent_->GetComponentInParent<T>();
  }

 private:
  friend class Component;
  friend class ObjectList;
  friend class ObjectReader;
  friend class Scene;
  friend class Scenes;
  friend class Transform;

  using List = ObjectList;

  explicit SceneObject(std::string objectName);

  /// Outside every scene, and therefore inactive, until it is attached.
  static std::shared_ptr<SceneObject> CreateDetached(std::string name);
  std::shared_ptr<SceneObject> CloneDetached() const;
  using ComponentCopies = std::vector<std::pair<const Component*, Component*>>;
  /// The copies of the components are listed in the order of the hierarchy, so that filling
  /// their fields walks memory in the order it was allocated.
  std::shared_ptr<SceneObject> CloneStructure(CloneMap& clones, ComponentCopies& copies) const;

  /// Puts it under `parent` or, without one, at the root of `scene`. Calls no component.
  static void Attach(std::shared_ptr<SceneObject> object, SceneObject* parent, Scene* scene);
  /// Attaches a new object under `parent` or to the active scene, and brings it to life.
  static Ref<SceneObject> Introduce(const std::shared_ptr<SceneObject>& object,
                                    const Ref<SceneObject>& parent);
  std::shared_ptr<SceneObject> Detach();
  List& Siblings() const;
  void MoveTo(SceneObject* parent, Scene* scene, Keep keep);
  static Ref<SceneObject> FindAmong(const List& objects, std::string_view path, Search search);

  Component& AddComponent(const TypeInfo& type);
  template <class T>
  void AppendComponents(std::vector<Ref<T>>& found) const {
    for (const auto& component : components_) {
      if (T* const one = dynamic_cast<T*>(component.get())) {
        found.push_back(AsFound(*component, *one));
      }
    }
  }

  /// `component`, already cast to `found`, without a second cast where `T` is itself an object.
  template <class T>
  static Ref<T> AsFound(Component& component, T& found) {
    if constexpr (std::derived_from<T, Object>) {
      return component.IsDestroyed() ? Ref<T>() : Ref<T>(found);
    } else {
      return Ref<Component>(component).As<T>();
    }
  }

  bool IsEntered(Search search) const { return activeSelf_ || search == Search::IncludeInactive; }
  /// Brings `ActiveInHierarchy` up to date in and below `objects`, then tells the components.
  static void RefreshActivity(const std::vector<Ref<SceneObject>>& objects);
  void MarkActivity(std::vector<Ref<Component>>& affected);
  static void Notify(const std::vector<Ref<Component>>& components, void (Component::*step)());
  void NotifyChildrenChanged() const;
  void DestroyNow();

  std::vector<std::shared_ptr<Component>> components_;
  List children_;
  Transform* transform_ = nullptr;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // of a root only
  std::size_t place_ = 0;   // in its siblings, as their list keeps it
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dying_ = false;
};

}  // namespace Engine
