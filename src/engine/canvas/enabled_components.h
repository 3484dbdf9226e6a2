#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace Engine {

/// The components of an object that are a `T` and are switched on.
template <class T>
std::vector<Ref<T>> EnabledComponents(const SceneObject& object) {
  std::vector<Ref<T>> found = object.GetComponents<T>();
  std::erase_if(found, [](const Ref<T>& one) { return !one.template As<Component>()->Enabled(); });
  return found;
}

/// The first `T` of an object, if it is switched on.
template <class T>
Ref<T> EnabledComponent(const SceneObject& object) {
  const Ref<T> found = object.GetComponent<T>();
  return found && found->Enabled() ? found : nullptr;
}

}  // namespace Engine
