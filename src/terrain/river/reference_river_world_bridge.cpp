/*
 * Copies a terrain's grid, water cells, look and level to a water surface, and lists for the
 * reflection what stands near that water. Each update compares the terrain's display revision with
 * the one last followed and makes the full copy if they differ; an empty `revision_` differs from
 * every number, so resetting it forces a copy. The frame and the look go to the surface before the
 * cells, because a rebuild reads them. The search for reflected objects also runs on a timer,
 * since they can move while the terrain stays the same.
 */
#include "terrain/river/reference_river_world_bridge.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/host/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "terrain/river/reference_river_reflectable.h"
#include "terrain/river/reference_river_reflection.h"
#include "terrain/sbs_terrain_layers.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

// How far from the water something may stand and still show in it.
const Vec3 kReflectionReach(5, 8, 100);

// The walk starts at the parent, so the object's own component does not count, and disabled ones
// above it are passed over. Of nested reflectables, only the outermost enabled one can thus become
// a source.
bool IsWithinReflectable(const SceneObject& object) {
  for (Ref<SceneObject> above = object.Parent(); above; above = above->Parent()) {
    const auto reflectable = above->GetComponent<ReferenceRiverReflectable>();
    if (reflectable && reflectable->IsActiveAndEnabled()) return true;
  }
  return false;
}

bool IsOwnSource(const SceneObject& object) {
  return !object.GetComponentInParent<Canvas>() &&
         !object.GetComponentInParent<ReferenceRiverSurface>() && !IsWithinReflectable(object);
}

bool DrawsWithin(SceneObject& object, const Bounds& area) {
  return std::ranges::any_of(object.GetComponentsInChildren<Renderer>(), [&](const auto& renderer) {
    const bool counts =
        renderer.template As<SpriteRenderer>() || renderer.template As<MeshRenderer>();
    return counts && renderer->Enabled() && renderer->WorldBounds().Overlaps(area);
  });
}

}  // namespace

void ReferenceRiverWorldBridge::Describe(Fields<ReferenceRiverWorldBridge>& fields) {
  fields.Add("Source", &ReferenceRiverWorldBridge::Source);
  fields.Add("Surface", &ReferenceRiverWorldBridge::Surface);
  fields.Add("WaterTerrainId", &ReferenceRiverWorldBridge::WaterTerrainId);
  fields.Add("PollSeconds", &ReferenceRiverWorldBridge::PollSeconds);
}
ENGINE_REGISTER_TYPE(ReferenceRiverWorldBridge);

void ReferenceRiverWorldBridge::Synchronize() {
  const std::optional<CellFrame> frame = Source && Surface ? TerrainFrame() : std::nullopt;
  if (!frame) return;
  // Compared before `SetFrame`, which overwrites the surface's old frame.
  const bool moved = HasMoved(Surface->Frame(), *frame);
  Surface->SetFrame(*frame);
  CopyLook();

  if (CellSet current = WaterCells(); !revision_ || moved || current != previous_) {
    std::vector<ReferenceRiverSurface::Cell> cells;
    cells.reserve(current.size());
    for (const Vec2i& cell : current) cells.push_back({cell.x, cell.y, 1});
    Surface->SetCells(std::move(cells));
    previous_ = std::move(current);
  }
  revision_ = Source->DisplayRevision();
  Surface->SetEnabled(true);
  Surface->WaterLevel = Source->WaterLevel;
  Surface->ApplyProperties();
  RefreshReflections();
}

void ReferenceRiverWorldBridge::RefreshReflections() {
  const auto reflection = Owner().GetComponent<ReferenceRiverReflection>();
  if (!reflection || !Source || !Surface) return;
  reflection->SetEnabled(Source->EnableReflection);
  // The list of sources stays as it was while reflection is off.
  if (!Source->EnableReflection) return;

  const Bounds& water = Surface->WorldBounds();
  // Water from x 0 to 10, for example, takes in what is drawn between x -5 and 15.
  const Bounds nearWater{water.min - kReflectionReach, water.max + kReflectionReach};
  reflection->Sources.clear();
  ReferenceRiverReflectable::AllEnabled().ForEach([&](ReferenceRiverReflectable& reflectable) {
    if (IsOwnSource(reflectable.Owner()) && DrawsWithin(reflectable.Owner(), nearWater)) {
      reflection->Sources.push_back({reflectable.GetTransform(), reflectable.FootOffset});
    }
  });
}

void ReferenceRiverWorldBridge::OnEnable() {
  revision_.reset();
  Synchronize();
}

void ReferenceRiverWorldBridge::OnUpdate() {
  if (!Source || !Surface) return;
  if (!Source->IsActiveAndEnabled()) {
    Surface->SetEnabled(false);
    revision_.reset();  // so that the water comes back with the terrain
    return;
  }
  Surface->WaterLevel = Source->WaterLevel;
  if (revision_ != Source->DisplayRevision()) Synchronize();
  if (const double now = Time::Real(); now >= next_) {
    next_ = now + PollSeconds;
    RefreshReflections();
  }
}

void ReferenceRiverWorldBridge::OnDisable() {
  if (Surface) Surface->SetEnabled(false);
}

// `Source` must be set. A grid is required even in data mode, where the frame itself comes from
// the data tilemap.
std::optional<CellFrame> ReferenceRiverWorldBridge::TerrainFrame() const {
  const Ref<Grid> grid =
      Source->LayoutGrid ? Source->LayoutGrid : Source->Owner().GetComponentInParent<Grid>();
  if (!grid) return std::nullopt;
  if (Source->IsInDataMode()) return CellFrame::Of(*Source->DataTilemap);
  CellFrame frame = CellFrame::Of(*grid);
  // The 0 as fourth component leaves out the grid's translation: the offset is only turned and
  // scaled before it is added to the origin.
  frame.origin += Vec2(grid->GetTransform().LocalToWorld() * Vec4(Source->DataLocalPosition, 0));
  return frame;
}

// The three maps only supply candidates; `GetTerrainId` decides what shows in the end. A built-in
// water cell under an override of another terrain is a candidate, but is left out.
CellSet ReferenceRiverWorldBridge::WaterCells() const {
  const SBSTerrainLayers& terrain = *Source;
  CellSet water;
  for (const auto* ids :
       {&terrain.BuiltinCells(), &terrain.OverrideCells(), &terrain.PreviewCells()}) {
    for (const auto& [cell, id] : *ids) {
      if (id == WaterTerrainId && terrain.GetTerrainId(cell.x, cell.y) == id) water.insert(cell);
    }
  }
  return water;
}

void ReferenceRiverWorldBridge::CopyLook() const {
  const auto tileset = Source->GetTileset(WaterTerrainId);
  Surface->SortingLayer = Source->DisplaySortingLayer;
  Surface->SortingOrder = tileset ? tileset->SortingOrder : 0;
  // Without dynamic water in the tileset, the surface keeps the setting it has.
  if (tileset && tileset->DynamicWater) Surface->Setting = tileset->DynamicWater;
}

}  // namespace Zelt::SimBuildSystemV2
