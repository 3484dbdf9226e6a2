/*
 * Lists a part's footprint cells and views, and applies sorting orders, fades and tints to its
 * renderers. An order goes to the part's sorting group or, for a single-renderer part, straight to
 * the renderers, and is normally read back from the same place. Fades and tints go through one
 * table for each visual group, which the first such call fills from the object tree and later
 * calls reuse. The sorting group is created by the initialisation, so sorting must wait for it.
 */
#include "simbuild/entity/sbs_entity_part.h"

#include "engine/base/format.h"
#include "simbuild/cells.h"
#include "simbuild/entity/sbs_entity.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

const PropertyId SBSEntityPart::COLOR_ID("_Color");

std::string SurfaceKey::ToString() const { return Format("({0}, {1})", dir, plane); }

void SBSEntityPart::Describe(Fields<SBSEntityPart>& fields) {
  fields.Add("Pos", &SBSEntityPart::Pos);
  fields.Add("BuiltinEntities", &SBSEntityPart::BuiltinEntities);
  fields.Add("SurfaceGridList", &SBSEntityPart::SurfaceGridList);
  fields.Add("TmOccupation", &SBSEntityPart::TmOccupation);
  fields.Add("TmrOccupation", &SBSEntityPart::TmrOccupation);
  fields.Add("OccSize", &SBSEntityPart::OccSize).Within(0, kLongestSide);
  fields.Add("StackLayer", &SBSEntityPart::StackLayer);
  fields.Add("SubPart", &SBSEntityPart::SubPart);
  fields.Add("FacadeLevel", &SBSEntityPart::FacadeLevel);
  fields.Add("ShellSurface", &SBSEntityPart::ShellSurface);
  fields.Add("EntityOfTyList", &SBSEntityPart::EntityOfTyList);
}
ENGINE_REGISTER_TYPE(SBSEntityPart);

CellSequence SBSEntityPart::EnumOccLocalCells() const {
  // The sequence holds a reference to the part and reads OccSize at each step, so a change of size
  // during a walk takes effect at once.
  return CellSequence([part = Ref(this)](CellSequence::Cell previous) -> CellSequence::Cell {
    const Vec2i size = part->OccSize;
    Vec2i next = previous ? *previous + Vec2i(0, 1) : Vec2i();
    // y runs first: a size of (2, 3) gives (0, 0), (0, 1), (0, 2), (1, 0), (1, 1), (1, 2), and
    // then (2, 0) ends the walk.
    if (next.y >= size.y) next = {next.x + 1, 0};
    // The test of size.y matters for a size like (3, 0), where the wrap above has already moved on
    // to (1, 0), which would otherwise count as a cell.
    if (next.x >= size.x || size.y <= 0) return std::nullopt;
    return next;
  });
}

std::vector<Ref<SBSEntityOfDir>> SBSEntityPart::AllViews() const { return ViewsShownBy(nullptr); }

std::vector<Ref<SBSEntityOfDir>> SBSEntityPart::ViewsShownBy(const SBSEntity* entity) const {
  std::vector<Ref<SBSEntityOfDir>> views;
  for (const Ref<SBSEntityOfTy>& variant : SetEntries(EntityOfTyList)) {
    // A null entity means no filter, which is how AllViews gets the views of all variants.
    if (entity && !entity->Shows(*variant)) continue;
    for (const auto& view : SetEntries(variant->EntityOfDirList)) views.push_back(view);
  }
  return views;
}

void SBSEntityPart::ApplySortingOrder(int order) {
  if (IsSubPart()) return;
  if (!useSingleRenderer_) {
    sortingGroup_->sortingOrder = order;
    return;
  }
  // Views without a renderer have nowhere to keep the order, so it is remembered here for
  // CurrentSortingOrder.
  lastAppliedOrder_ = order;
  // The views of all variants and directions take the order, so turning the entity or switching
  // its variant needs no new call. Overwriting is harmless to the layering within a view, which
  // has at most one renderer here.
  for (const Ref<SBSEntityOfDir>& view : AllViews()) {
    for (const auto& renderer : SetEntries(view->Renderers)) renderer->sortingOrder = order;
  }
}

int SBSEntityPart::CurrentSortingOrder() const {
  if (!useSingleRenderer_) return sortingGroup_->sortingOrder;
  // Without a parent entity, direction 1 stands in, the one that the initialisation shows.
  const Ref<Renderer> renderer = GetSingleRenderer(ParentEntity ? ParentEntity->CurrentDir() : 1);
  return renderer ? renderer->sortingOrder : lastAppliedOrder_;
}

Ref<Renderer> SBSEntityPart::GetSingleRenderer(int dir) const {
  for (const Ref<SBSEntityOfDir>& view : ViewsShownBy(ParentEntity.Get())) {
    auto renderers = SetEntries(view->Renderers);
    // A view without renderers is passed over, so a later view of the same direction can still
    // answer.
    if (view->Dir == dir && !renderers.empty()) return renderers.front();
  }
  return {};
}

void SBSEntityPart::SetVisualAlpha(float alpha) {
  for (VisualGroupTable& table : CollectedGroups()) table.SetAlpha(alpha);
}

void SBSEntityPart::SetVisualAlpha(SBSVisualGroup group, float alpha) {
  CollectedGroups()[IndexOf(group)].SetAlpha(alpha);
}

void SBSEntityPart::SetVisualTint(float darken) {
  for (VisualGroupTable& table : CollectedGroups()) table.SetTint(darken);
}

void SBSEntityPart::CollectVisualRenderers() {
  // emplace discards the tables of an earlier call, so calling this again starts afresh with the
  // renderers and colours found at that moment. Renderers added after a collection are not faded
  // until then.
  CollectBelow(Owner(), SBSVisualGroup::Structure, visualGroups_.emplace());
}

SBSEntityPart::VisualGroups& SBSEntityPart::CollectedGroups() {
  if (!visualGroups_) CollectVisualRenderers();
  return visualGroups_.value();
}

std::size_t SBSEntityPart::IndexOf(SBSVisualGroup group) const {
  // The cast turns a negative value into a huge one, so the single comparison below rejects both
  // ends of the range.
  const auto index = static_cast<std::size_t>(group);
  if (index < VISUAL_GROUP_COUNT) return index;
  throw Error(ErrorKind::OutOfRange,
              Format("{0}: there is no visual group {1}", Owner().name, group));
}

void SBSEntityPart::CollectBelow(SceneObject& node, SBSVisualGroup group,
                                 VisualGroups& groups) const {
  for (const auto& renderer : node.GetComponents<Renderer>()) groups[IndexOf(group)].Add(*renderer);
  for (const Ref<SceneObject>& child : node.Children()) {
    const bool belongsToAnother = child->name.starts_with("entityRoot") ||
                                  child->GetComponent<SBSEntityPart>() ||
                                  child->GetComponent<SBSEntity>();
    // Skipping a child skips all that is below it. A nested part collects its own renderers; if
    // they were in these tables too, two parts would write to the same colours.
    if (belongsToAnother) continue;
    const Ref<SBSVisualGroupTag> tag = child->GetComponent<SBSVisualGroupTag>();
    // A tag holds for its node and everything below until another tag replaces it. The part's own
    // object starts as Structure, and a tag on it is not read.
    CollectBelow(*child, tag ? tag->Group : group, groups);
  }
}

}  // namespace Zelt::SimBuildSystemV2
