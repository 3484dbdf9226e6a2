/*
 * Maps each object with an enabled sorting group to that group, and finds the group around an
 * object by walking up its parents. An object holds at most one group, so one entry for each is
 * enough.
 */
#include "engine/render/sorting_group.h"

#include <unordered_map>

#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

std::unordered_map<const SceneObject*, const SortingGroup*> enabledGroups;

}  // namespace

ENGINE_REGISTER_TYPE(SortingGroup);

const SortingGroup* SortingGroup::Around(const SceneObject& object) {
  if (enabledGroups.empty()) return nullptr;
  for (const SceneObject* node = &object; node; node = node->Parent().Get()) {
    const auto found = enabledGroups.find(node);
    if (found != enabledGroups.end()) return found->second;
  }
  return nullptr;
}

const SortingGroup* SortingGroup::Outer() const {
  // Starts at the parent, since Around on its own object would find this group itself.
  const Ref<SceneObject> parent = Owner().Parent();
  return parent ? Around(*parent) : nullptr;
}

void SortingGroup::OnEnable() { enabledGroups[&Owner()] = this; }

void SortingGroup::OnDisable() { enabledGroups.erase(&Owner()); }

}  // namespace Engine
