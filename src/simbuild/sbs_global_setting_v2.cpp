/*
 * Gives the system one settings asset, reached through a static pointer, and looks up layers,
 * tiles and colours by name. `Required` throws when that pointer is unset, whereas `GetColor`
 * falls back to a default colour. Found layers are stored in mutable members, so even const calls
 * can write to the shared asset.
 */
#include "simbuild/sbs_global_setting_v2.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "simbuild/sbs_const.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

// A negative id counts as not found yet, so the name is resolved again on each call until the id
// is 0 or more. From then on `name` is ignored.
SortingLayer Cached(SortingLayer& cache, std::string_view name) {
  if (cache.id < 0) cache = SortingLayer::Named(name);
  return cache;
}

}  // namespace

std::shared_ptr<SBSGlobalSettingV2> SBSGlobalSettingV2::Instance;

void SBSTileInfo::Describe(Fields<SBSTileInfo>& fields) {
  fields.Add("Name", &SBSTileInfo::Name);
  fields.Add("Tile", &SBSTileInfo::Tile);
}

void SBSGlobalSettingV2::Describe(Fields<SBSGlobalSettingV2>& fields) {
  using Self = SBSGlobalSettingV2;
  fields.Add("blankTile", &Self::blankTile);
  fields.Add("SBSTileList", &Self::SBSTileList);
  fields.Add("EntityLayerMaskName", &Self::EntityLayerMaskName);
  fields.Add("EntityLayerMask", &Self::EntityLayerMask);
  fields.Add("MaxHouseFloorNum", &Self::MaxHouseFloorNum);
  fields.Add("EnableSortingDebugLog", &Self::EnableSortingDebugLog);
  fields.Add("SortingGridSize", &Self::SortingGridSize);
  fields.Add("DefaultTileSize", &Self::DefaultTileSize);
  fields.Add("BaseSortingOrder", &Self::BaseSortingOrder);
  fields.Add("TopoBaseSortingOrder", &Self::TopoBaseSortingOrder);
  fields.Add("ColorPalette", &Self::ColorPalette);
}
ENGINE_REGISTER_TYPE(SBSGlobalSettingV2);

// The reference does not keep the asset alive, so do not hold it across a change of `Instance`.
const SBSGlobalSettingV2& SBSGlobalSettingV2::Required(const Component* user) {
  if (Instance) return *Instance;
  throw Error(ErrorKind::NullReference,
              (user ? user->Owner().name + ": " : "") + "SBSGlobalSettingV2.Instance is not set");
}

int SBSGlobalSettingV2::EntityLayer() const {
  if (entityLayer_ == -1) entityLayer_ = LayerByName(EntityLayerMaskName);
  return entityLayer_;
}

SortingLayer SBSGlobalSettingV2::GetSBSTopLayerId() const {
  return Cached(topSortingLayer_, SBSConst::kTopSortingLayer);
}

SortingLayer SBSGlobalSettingV2::GetSBSEntityLayerId() const {
  return Cached(entitySortingLayer_, SBSConst::kEntitySortingLayer);
}

// The first entry wins when names repeat. An entry whose `Tile` is unset gives null too, just like
// an unknown name.
std::shared_ptr<TileBase> SBSGlobalSettingV2::GetTile(std::string_view tileName) const {
  const auto found = std::ranges::find(SBSTileList, tileName, &SBSTileInfo::Name);
  return found == SBSTileList.end() ? nullptr : found->Tile;
}

Color SBSGlobalSettingV2::GetColor(std::string_view colorName) {
  if (!Instance || !Instance->ColorPalette) return {};
  return Instance->ColorPalette->Find(colorName).value_or(Color{});
}

}  // namespace Zelt::SimBuildSystemV2
