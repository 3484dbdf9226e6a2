/*
 * Finds the object whose foot line a sprite shares, so that things made of several sprites are
 * mirrored as one. Entities come first: the walk goes up from the sprite and takes the highest one
 * below a floor. Failing that, the nearest sort group's rules are followed from the group down
 * towards the sprite, until they say that a part stays whole.
 */
#include "terrain/river/reference_river_reflection_groups.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/sbs_art_sort_group.h"

namespace Zelt::SimBuildSystemV2::ReferenceRiverReflectionGroups {

using namespace Engine;

namespace {

constexpr int kLastAutoSplitStep = 2;

Ref<SceneObject> OutermostEntityAbove(SceneObject& leaf) {
  Ref<SceneObject> outermost;
  // Starts at the sprite's own object. A floor entity ends the walk, so whatever contains the
  // floor does not count; a sprite directly on a floor yields null.
  for (Ref<SceneObject> node = leaf; node; node = node->Parent()) {
    const Ref<SBSEntity> entity = node->GetComponent<SBSEntity>();
    if (!entity) continue;
    if (entity->BuiltinEntityType == SBSBuiltinEntityType::WorldFloor ||
        entity->BuiltinEntityType == SBSBuiltinEntityType::HouseFloor) {
      break;
    }
    outermost = node;
  }
  return outermost;
}

/// Whether its sprites spread wider than `ratio` times the widest of them.
bool IsScattered(SceneObject& node, float ratio) {
  Bounds all;
  float widest = 0;
  int count = 0;
  for (const auto& renderer :
       node.GetComponentsInChildren<SpriteRenderer>(Search::IncludeInactive)) {
    if (!renderer->sprite) continue;
    const Bounds bounds = renderer->WorldBounds();
    if (count++ == 0) all = bounds;
    all.Encapsulate(bounds);
    widest = std::max(widest, bounds.Size().x);
  }
  // With a widest sprite of 1 and a ratio of 2, sprites spread over 2.5 are scattered and those
  // over 1.8 are not. A single sprite never is.
  return count >= 2 && widest > 0 && all.Size().x > widest * ratio;
}

bool Splits(const SBSArtSortGroup& rules, SceneObject& node, int step) {
  // An explicit mode decides alone. The automatic one measures the sprites, and gives up splitting
  // after steps 0, 1 and 2.
  if (rules.Unit != SBSArtSortUnitMode::Auto) {
    return rules.Unit == SBSArtSortUnitMode::SplitChildren;
  }
  return step <= kLastAutoSplitStep && rules.AutoSplitRatio > 0 &&
         IsScattered(node, rules.AutoSplitRatio);
}

SceneObject& ArtUnitOf(const SBSArtSortGroup& group, SceneObject& leaf) {
  // From the leaf up to the group's child; going down is taking the last away.
  std::vector<SceneObject*> path;
  for (SceneObject* node = &leaf; node != &group.Owner(); node = node->Parent().Get()) {
    path.push_back(node);
  }
  // The group sits on the sprite's own object, so there is nothing to descend through.
  if (path.empty()) return leaf;

  // Skips plain containers first. For a path of A, B and the leaf, a descend of 1 removes A and
  // leaves B as the candidate. An object that draws something itself is not skipped.
  for (int level = 0; level < group.ContainerDescend && path.size() > 1; ++level) {
    if (path.back()->GetComponent<Renderer>()) break;
    path.pop_back();
  }
  const SBSArtSortGroup* rules = &group;
  for (int step = 0; path.size() > 1; ++step) {
    const Ref<SBSArtSortGroup> own = path.back()->GetComponent<SBSArtSortGroup>();
    // A nested group that bakes replaces the rules from its own level downwards.
    if (own && own->Bake) rules = own.Get();
    if (!Splits(*rules, *path.back(), step)) break;
    path.pop_back();
  }
  return *path.back();
}

}  // namespace

Transform& GroupRootOf(const SpriteRenderer& spriteRenderer) {
  SceneObject& leaf = spriteRenderer.Owner();
  if (const Ref<SceneObject> entity = OutermostEntityAbove(leaf)) return entity->GetTransform();
  const Ref<SBSArtSortGroup> group = leaf.GetComponentInParent<SBSArtSortGroup>();
  return (group ? ArtUnitOf(*group, leaf) : leaf).GetTransform();
}

}  // namespace Zelt::SimBuildSystemV2::ReferenceRiverReflectionGroups
