#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/tasks/task.h"

namespace Engine {

/// A named set of root objects that are loaded and unloaded together.
class Scene final : public Object {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  std::vector<Ref<SceneObject>> Roots() const;

 private:
  friend class SceneObject;
  friend class Scenes;

  std::string name_;
  ObjectList roots_;
};

/// The loaded scenes.
class Scenes {
 public:
  /// An empty scene beside the loaded ones.
  static Ref<Scene> Create(std::string name);
  /// Replaces the loaded scenes with the built-in resource "Scenes/<name>".
  static Ref<Scene> Load(const std::string& name);
  /// Destroys the scene's objects over one frame or more, reporting progress from 0 to 1.
  static Task<> Unload(Ref<Scene> scene, std::function<void(float)> onProgress = {});

  /// Where new objects go. An empty one is made if none is loaded.
  static Ref<Scene> Active();
  static void SetActive(const Ref<Scene>& scene);

  /// Makes the object a root of a scene that no load or unload touches.
  static void KeepAcrossLoads(SceneObject& object);

  /// Of all scenes, the kept objects last.
  static std::vector<Ref<SceneObject>> Roots();
  /// The first active object at a path of names from a root: "Canvas/Panel/BtnOk".
  static Ref<SceneObject> Find(std::string_view path);

  /// Those on active objects.
  template <class T>
  static std::vector<Ref<T>> FindComponents() {
    std::vector<Ref<T>> found;
    for (const Ref<SceneObject>& root : Roots()) {
      if (!root->ActiveSelf()) continue;
      const std::vector<Ref<T>> below = root->GetComponentsInChildren<T>();
      found.insert(found.end(), below.begin(), below.end());
    }
    return found;
  }

  template <class T>
  static Ref<T> FindComponent() {
    const std::vector<Ref<T>> found = FindComponents<T>();
    return found.empty() ? nullptr : found.front();
  }

  /// For the frame loop: destroys every scene and every kept object, at once.
  static void DestroyAll();

 private:
  static void DestroyRoots(const Ref<Scene>& scene, std::size_t atMost);
  static void DestroyNow(const Ref<Scene>& scene);
};

}  // namespace Engine
