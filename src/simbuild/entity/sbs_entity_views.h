#pragma once

#include <ranges>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace Engine {
class SkeletonAnimation;
}

namespace Zelt::SimBuildSystemV2 {

/// A view of the entries of `list` that are neither empty nor destroyed.
template <class T>
auto SetEntries(const std::vector<Engine::Ref<T>>& list) {
  return std::views::filter(list, [](const Engine::Ref<T>& entry) { return entry != nullptr; });
}

/// A copy of `list`, which is the field `listName` of `owner`. An empty entry is a null-reference
/// error.
template <class T>
std::vector<Engine::Ref<T>> FullList(const std::vector<Engine::Ref<T>>& list,
                                     const Engine::Component& owner, const char* listName) {
  for (const Engine::Ref<T>& entry : list) {
    if (!entry) Engine::Require(entry, owner.Owner().name + ": an entry of " + listName);
  }
  return list;
}

/// What an entity part shows when it faces one direction.
class SBSEntityOfDir : public Engine::Component {
 public:
  static constexpr int kOrderStep = 10;

  /// From 1.
  int Dir = 0;
  /// Entries may be empty.
  std::vector<Engine::Ref<Engine::Renderer>> Renderers;
  /// An extra that `SBSEntity::SetVObjectsActive` switches.
  Engine::Ref<Engine::SceneObject> VObject;
  std::vector<Engine::Ref<Engine::SkeletonAnimation>> Skeletons;

  static void Describe(Engine::Fields<SBSEntityOfDir>& fields);

  /// Its child "light", if it has one.
  Engine::Ref<Engine::SceneObject> Light() const { return Owner().Find("light"); }

  /// Gives the renderers the orders 10, 20, 30 ... by their places in the hierarchy, first those
  /// with "_v" in their names. Answers the last order.
  int SetSortingOrder();
};

/// One of the alternative looks of an entity part.
class SBSEntityOfTy : public Engine::Component {
 public:
  /// Its place in the part's list, from the initialisation on.
  int TyIndex = 0;
  std::vector<Engine::Ref<SBSEntityOfDir>> EntityOfDirList;

  static void Describe(Engine::Fields<SBSEntityOfTy>& fields);

  /// Does nothing: a variant is shown and hidden through its object.
  void SetActive(bool /*active*/) {}
};

}  // namespace Zelt::SimBuildSystemV2
