/*
 * Keeps one cell of water where the object stands: Show creates the surface on first use, gives it
 * the tileset's settings and places it, the late update rebuilds it after a move, and Hide
 * switches both off but keeps the surface for the next Show.
 */
#include "terrain/river/reference_river_floating_preview.h"

#include "engine/scene/scene_object.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap_renderer.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

ENGINE_REGISTER_TYPE(ReferenceRiverFloatingPreview);

void ReferenceRiverFloatingPreview::Show(const SBSTerrainTileset& tileset) {
  const float level = Require(tileset.DynamicWater, "the tileset's DynamicWater").InitialWaterLevel;
  if (!surface_) CreateSurface();
  surface_->Setting = tileset.DynamicWater;
  surface_->WaterLevel = level;
  if (const auto renderer = Owner().GetComponent<TilemapRenderer>()) {
    surface_->SortingLayer = renderer->sortingLayer.Name();
    surface_->SortingOrder = renderer->sortingOrder;
  }
  surface_->Owner().SetActive(true);
  SetEnabled(true);
  Synchronize();
}

void ReferenceRiverFloatingPreview::Hide() {
  if (surface_) surface_->Owner().SetActive(false);
  SetEnabled(false);
}

void ReferenceRiverFloatingPreview::OnLateUpdate() {
  if (surface_ && HasMoved(position_, GetTransform().Position())) Synchronize();
}

void ReferenceRiverFloatingPreview::CreateSurface() {
  const Ref<SceneObject> object = SceneObject::Create("Water floating preview", Owner());
  // Inactive while the component is added, so that the surface is not enabled before Show has
  // given it its settings.
  object->SetActive(false);
  object->transient = true;
  surface_ = object->AddComponent<ReferenceRiverSurface>();
  surface_->Cells = {{.Amount = 1}};
}

void ReferenceRiverFloatingPreview::Synchronize() {
  const Ref<Grid> grid = Owner().GetComponentInParent<Grid>();
  if (!grid) return;
  surface_->SetFrame(CellFrame::Of(*grid));
  surface_->Rebuild();
  // Without a grid the old place stays, so the next late update tries again if the two differ.
  position_ = GetTransform().Position();
}

}  // namespace Zelt::SimBuildSystemV2
