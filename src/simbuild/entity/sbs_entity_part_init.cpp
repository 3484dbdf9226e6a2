// The one-time initialisation of SBSEntityPart.

#include <algorithm>

#include "boot/services/g_util.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/render/sprite_renderer.h"
#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/entity/sbs_entity_part.h"
#include "simbuild/sbs_const.h"
#include "simbuild/sbs_global_setting_v2.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using Quarn::GameFramework::GUtil;

void SBSEntityPart::RuntimeInit() {
  // A house shell gets only this first half from its part loop; its entity asks for the surfaces
  // later.
  RuntimeInitHouseShell();
  RuntimeInitSurfaceAndBuiltin();
}

void SBSEntityPart::RuntimeInitHouseShell() {
  if (initialized_) {
    throw Error(ErrorKind::InvalidOperation,
                GUtil::GetHierarchyPath(GetTransform()) + " part already initialized");
  }
  initialized_ = true;

  const SortingLayer layer = SBSGlobalSettingV2::Required(this).GetSBSEntityLayerId();
  sortingGroup_ = Owner().GetOrAddComponent<Engine::SortingGroup>();
  sortingGroup_->sortingLayer = layer;
  ChildrenStartSortingOrder = 0;
  for (const auto& variant : FullList(EntityOfTyList, *this, "EntityOfTyList")) {
    for (const auto& view : FullList(variant->EntityOfDirList, *variant, "EntityOfDirList")) {
      PrepareView(*view, layer);
    }
  }

  useSingleRenderer_ = QualifiesForSingleRenderer();
  // The group is switched off but kept, since CurrentSortingOrder still reads it for a sub-part.
  if (useSingleRenderer_ || IsSubPart()) sortingGroup_->SetEnabled(false);
  if (!IsSubPart()) {
    // These cells are local to the part, without Pos: a size of (3, 3) gives the nine cells from
    // (0, 0) to (2, 2). A sub-part's set stays empty.
    for (const Vec2i cell : EnumOccLocalCells()) occCells_.insert(cell);
  }
  HideOccupation(layer);
  FindPenetration();
}

void SBSEntityPart::PrepareView(SBSEntityOfDir& view, SortingLayer layer) {
  view.Owner().SetActive(view.Dir == 1);
  // This must come before the loop below, which works the storey into each order. The returned
  // value is thus the order before that step.
  const int lastOrder = view.SetSortingOrder();
  // The last view that has renderers decides the value; an empty view leaves it alone.
  if (!view.Renderers.empty()) ChildrenStartSortingOrder = lastOrder;
  for (const Ref<Renderer>& renderer : SetEntries(view.Renderers)) {
    renderer->sortingLayer = layer;
    // A storey below 0 counts as the ground, so -1 is passed on as 0.
    renderer->sortingOrder =
        SBSConst::OrderInLayer(std::max(StackLayer, 0), renderer->sortingOrder);
  }
}

bool SBSEntityPart::QualifiesForSingleRenderer() const {
  if (IsSubPart() || !SurfaceGridList.empty() || !BuiltinEntities.empty()) return false;
  // The playable info sits on the entity's object, and ParentEntity is not set yet at this point,
  // so the search goes up the tree.
  if (Owner().GetComponentInParent<r417::GameCore::SBSFurPlayableInfo>()) return false;
  std::ptrdiff_t mostInAView = 0;
  for (const Ref<SBSEntityOfDir>& view : AllViews()) {
    if (view->Light()) return false;
    mostInAView = std::max(mostInAView, std::ranges::distance(SetEntries(view->Renderers)));
  }
  // The largest count over the views of all variants must be exactly one. Counts of 1, 0 and 1
  // qualify; 1 and 2 do not, and neither do views that are all empty.
  return mostInAView == 1;
}

void SBSEntityPart::HideOccupation(SortingLayer layer) {
  if (TmrOccupation) {
    TmrOccupation->sortingLayer = layer;
    TmrOccupation->sortingOrder = 1;
  }
  if (TmOccupation) TmOccupation->Owner().SetActive(false);
}

void SBSEntityPart::FindPenetration() {
  const std::vector<Ref<SBSEntityOfDir>> views = AllViews();
  // The first view of direction 1 decides, in whichever variant it is; later variants are not
  // asked. Without such a view the answer stays false.
  const auto front = std::ranges::find(views, 1, [](const auto& view) { return view->Dir; });
  if (front == views.end()) return;
  canPenetrate_ = std::ranges::any_of((*front)->Renderers, [](const Ref<Renderer>& renderer) {
    const bool counts = renderer.As<SpriteRenderer>() || renderer.As<TilemapRenderer>();
    return counts && renderer->maskInteraction != MaskInteraction::None;
  });
}

void SBSEntityPart::RuntimeInitSurfaceAndBuiltin() {
  for (const Ref<SBSGrid>& grid : FullList(SurfaceGridList, *this, "SurfaceGridList")) {
    const SurfaceKey key{grid->GridDir, grid->PlaneType};
    grid->RuntimeInit();
    // emplace does not overwrite, so a second grid with the key (1, Horizontal), for example, is
    // reported instead of being lost. The grids before it stay registered.
    if (!surfaceGrids_.emplace(key, grid).second) {
      throw Error(ErrorKind::DuplicateKey,
                  Format("{0}: two surface grids have the key {1}", Owner().name, key));
    }
  }
  // The children come after all grids, since a child may stand on any of them and PlaceBuiltin
  // looks only in the finished map.
  for (const auto& child : FullList(BuiltinEntities, *this, "BuiltinEntities")) {
    PlaceBuiltin(*child);
  }
}

void SBSEntityPart::PlaceBuiltin(SBSEntity& child) {
  const auto host = surfaceGrids_.find({child.BuiltinDir, child.BuiltinPlane});
  if (host != surfaceGrids_.end()) {
    const auto root = host->second->GetEntityRootByBaseLine(child.BuiltinBaseline);
    // Keeping the world placement leaves the child where it was authored; only its parent changes.
    child.Owner().SetParent(root->Owner(), Keep::WorldPlacement);
    return;
  }
  std::vector<std::string> keys;
  // The ordered map keeps insertion order, so the message names the grids in the order of
  // SurfaceGridList.
  for (const auto& [key, grid] : surfaceGrids_) keys.push_back(key.ToString());
  // The text says that no host grid was found for the child, lists the grids this part has and
  // points to BuiltinPlane. A BuiltinDir without a grid leads here too: direction 2 on a part that
  // has only (1, Horizontal).
  throw Error(ErrorKind::MissingKey,
              Format("[RuntimeInitSurfaceAndBuiltin] '{0}' 找不到 builtin 子实体 "
                     "'{1}' 的宿主网格 (dir={2}, plane={3}); 本 part 现有网格: "
                     "[{4}] —— 请检查该子实体的 BuiltinPlane 配置。",
                     Owner().name, child.Owner().name, child.BuiltinDir, child.BuiltinPlane,
                     Join(keys, ", ")));
}

}  // namespace Zelt::SimBuildSystemV2
