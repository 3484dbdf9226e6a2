#include "simbuild/entity/sbs_entity_views.h"

#include <algorithm>

#include "engine/animation/skeleton_animation.h"
#include "engine/base/scope_guard.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

int DepthOf(const SceneObject& object) {
  return object.Parent() ? DepthOf(*object.Parent()) + 1 : 0;
}

/// Whether a depth-first walk, parents first, comes to `a` before `b`.
bool ComesEarlier(Ref<SceneObject> a, Ref<SceneObject> b) {
  const int deeperBy = DepthOf(*a) - DepthOf(*b);
  for (int i = 0; i < deeperBy; ++i) a = a->Parent();
  for (int i = 0; i > deeperBy; --i) b = b->Parent();
  if (a == b) return deeperBy < 0;
  while (a->Parent() != b->Parent()) {
    a = a->Parent();
    b = b->Parent();
  }
  return a->SiblingIndex() < b->SiblingIndex();
}

bool GoesBehind(const Renderer& renderer) {
  return renderer.Owner().name.find("_v") != std::string::npos;
}

bool IsDrawnEarlier(const Renderer* a, const Renderer* b) {
  if (GoesBehind(*a) != GoesBehind(*b)) return GoesBehind(*a);
  if (&a->Owner() == &b->Owner()) return a->Serial() < b->Serial();
  return ComesEarlier(a->Owner(), b->Owner());
}

}  // namespace

void SBSEntityOfDir::Describe(Fields<SBSEntityOfDir>& fields) {
  fields.Add("Dir", &SBSEntityOfDir::Dir);
  fields.Add("Renderers", &SBSEntityOfDir::Renderers);
  fields.Add("VObject", &SBSEntityOfDir::VObject);
  fields.Add("Skeletons", &SBSEntityOfDir::Skeletons);
}
ENGINE_REGISTER_TYPE(SBSEntityOfDir);

int SBSEntityOfDir::SetSortingOrder() {
  static std::vector<Renderer*> scratch;  // spares every view of every entity an allocation
  const ScopeGuard emptied([] { scratch.clear(); });
  for (const Ref<Renderer>& renderer : SetEntries(Renderers)) scratch.push_back(renderer.Get());
  std::ranges::sort(scratch, IsDrawnEarlier);
  int order = 0;
  for (Renderer* renderer : scratch) renderer->sortingOrder = order += kOrderStep;
  return order;
}

void SBSEntityOfTy::Describe(Fields<SBSEntityOfTy>& fields) {
  fields.Add("EntityOfDirList", &SBSEntityOfTy::EntityOfDirList);
}
ENGINE_REGISTER_TYPE(SBSEntityOfTy);

}  // namespace Zelt::SimBuildSystemV2
