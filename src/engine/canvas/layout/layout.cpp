/*
 * Settles the sizes and places of rectangles from marked roots downwards. MarkDirty climbs through
 * enclosing groups to the topmost one and lists it once; RebuildDirty later arranges each listed
 * root. Widths are done for the whole tree before heights, since heights may depend on them.
 */
#include "engine/canvas/layout/layout.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/canvas/enabled_components.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/canvas/layout/size_fitter.h"

namespace Engine {
namespace {

std::vector<Ref<SceneObject>> dirtyRoots;

/// One of the three sizes, as the elements of an object settle it.
struct Vote {
  float value = 0;
  int priority = std::numeric_limits<int>::min();

  void Cast(float otherValue, int otherPriority) {
    // Negative votes abstain. If a label votes 80 at priority 0 and another element 50 at priority
    // 1, 50 wins in either order; had the second voted -1, 80 would stand.
    if (otherValue < 0 || otherPriority < priority) return;
    value = otherPriority > priority ? otherValue : std::max(value, otherValue);
    priority = otherPriority;
  }
};

void Arrange(SceneObject& object, Axis axis) {
  // The fitter goes first, because the group shares out the size that it sets.
  if (const auto fitter = EnabledComponent<SizeFitter>(object)) fitter->Fit(axis);
  const auto group = EnabledComponent<LayoutGroup>(object);
  if (!group) return;
  group->Arrange(axis);
  for (const Ref<SceneObject>& child : object.Children()) {
    if (child->ActiveSelf()) Arrange(*child, axis);
  }
}

}  // namespace

void LayoutComponent::MarkLayoutDirty() { Layout::MarkDirty(Owner()); }

LayoutSizes Layout::Measure(const SceneObject& object, Axis axis) {
  Vote min;
  Vote preferred;
  Vote flexible;
  for (const auto& element : EnabledComponents<ILayoutElement>(object)) {
    const LayoutSizes sizes = element->Measure(axis);
    min.Cast(sizes.min, element->LayoutPriority());
    preferred.Cast(sizes.preferred, element->LayoutPriority());
    flexible.Cast(sizes.flexible, element->LayoutPriority());
  }
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

void Layout::MarkDirty(SceneObject& object) {
  Ref<SceneObject> root = object;
  while (root->Parent() && EnabledComponent<LayoutGroup>(*root->Parent())) root = root->Parent();
  if (!root->ActiveInHierarchy() || std::ranges::count(dirtyRoots, root) > 0) return;
  if (root->GetComponent<LayoutGroup>() || root->GetComponent<SizeFitter>()) {
    dirtyRoots.push_back(root);
  }
}

void Layout::Rebuild(SceneObject& object) {
  Arrange(object, Horizontal);
  Arrange(object, Vertical);
  std::erase(dirtyRoots, Ref<SceneObject>(object));  // marked by its own resizing
}

bool Layout::RebuildDirty() {
  // The list is emptied first, so marks made while rebuilding do not disturb this loop; those left
  // over wait for the next call.
  const std::vector<Ref<SceneObject>> roots = std::exchange(dirtyRoots, {});
  for (const Ref<SceneObject>& root : roots) {
    if (root && root->ActiveInHierarchy()) Rebuild(*root);
  }
  return !roots.empty();
}

}  // namespace Engine
