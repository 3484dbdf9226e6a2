/*
 * Gives a zone tilemap its id and its tilemap, and defines the handlers shared by all edit roots,
 * which start empty.
 */
#include "terrain/sbs_world_zone.h"

#include "engine/base/text.h"
#include "engine/scene/scene_object.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "simbuild/cells.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void SBSWorldZoneTilemap::Describe(Fields<SBSWorldZoneTilemap>& fields) {
  fields.Add("ZoneId", &SBSWorldZoneTilemap::ZoneId);
  fields.Add("GizmoColor", &SBSWorldZoneTilemap::GizmoColor);
  fields.Add("GizmoOnlyWhenSelected", &SBSWorldZoneTilemap::GizmoOnlyWhenSelected);
}
ENGINE_REGISTER_TYPE(SBSWorldZoneTilemap);

Ref<Tilemap> SBSWorldZoneTilemap::Tilemap() const {
  // Looked up on first use and then kept. This can add a component to the object, although the
  // method is const.
  if (!tilemap_) tilemap_ = Owner().GetOrAddComponent<Engine::Tilemap>();
  return tilemap_;
}

int SBSWorldZoneTilemap::EffectiveZoneId() const {
  // A `ZoneId` of 0 means "take it from the object's name": " 12 " gives 12, and a name that is no
  // number gives 0.
  return ZoneId != 0 ? ZoneId : ParseInt(Trim(Owner().name)).value_or(0);
}

void SBSWorldZoneTilemap::OnCreate() {
  if (const auto renderer = Owner().GetComponent<TilemapRenderer>()) renderer->SetEnabled(false);
}

// Calling an empty `std::function` throws, so test these before use.
std::function<bool(int, bool)> SBSWorldZoneEditRoot::Handler;
std::function<bool(SBSWorldZoneEditRoot&, bool)> SBSWorldZoneEditRoot::TerrainHandler;
std::function<int(SBSWorldZoneEditRoot&)> SBSWorldZoneEditRoot::TerrainImportHandler;

void SBSWorldZoneEditRoot::Describe(Fields<SBSWorldZoneEditRoot>& fields) {
  fields.Add("WorldId", &SBSWorldZoneEditRoot::WorldId);
  fields.Add("GroundRect", &SBSWorldZoneEditRoot::GroundRect).Within(-kLongestSide, kLongestSide);
}
ENGINE_REGISTER_TYPE(SBSWorldZoneEditRoot);

}  // namespace Zelt::SimBuildSystemV2
