#include "terrain_brush.h"

#include <algorithm>

#include "boot/services/camera_mgr.h"
#include "engine/canvas/pointer_dispatch.h"
#include "engine/host/host.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "furniture_hand.h"

namespace Sample {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;
using Quarn::GameFramework::CameraMgr;

namespace {

// Over the terrain, and under all that stands on it.
constexpr int kCursorOrder = 10;

}  // namespace

void TerrainBrush::Describe(Fields<TerrainBrush>& fields) {
  fields.Add("terrain", &TerrainBrush::terrain);
  fields.Add("ground", &TerrainBrush::ground);
  fields.Add("waterCursor", &TerrainBrush::waterCursor);
}
ENGINE_REGISTER_TYPE(TerrainBrush);

void TerrainBrush::Toggle(int terrainId) {
  inHand_ = inHand_ == terrainId ? std::nullopt : std::optional(terrainId);
  const auto look = terrainId == kWater ? waterCursor : terrain->GetTileset(terrainId);
  SBSTerrainLayers::ShowIsolatedPreview(cursor_, inHand_ ? look : nullptr);
  MoveCursor(std::nullopt);
  for (const auto& hand : Scenes::FindComponents<FurnitureHand>()) hand->SetEnabled(!inHand_);
}

void TerrainBrush::OnStart() {
  cursor_ = SBSTerrainLayers::CreateFloatingPreview(
      GetTransform(), *terrain->DataTilemap->LayoutGrid(),
      SortingLayer::Named(terrain->DisplaySortingLayer), kCursorOrder);
  ground->BakedRects = SBSWorldGroundZones::RasterizeGroundRect(terrain->GroundRect);
  CutHoles();
}

void TerrainBrush::OnUpdate() {
  const Pointer* pointer = TheHost().input.CurrentPointer();
  if (!inHand_ || !pointer) return;
  const std::optional<Vec2i> cell = CellUnder(pointer->position);
  // A finger that is up points at nothing.
  const bool hovers = TheHost().input.mouse && !pointer->press.down;
  MoveCursor(hovers ? cell : std::nullopt);
  if (pointer->press.down && cell) Extend(*cell);
  if (!pointer->press.down && !stroke_.empty()) Commit();
}

std::optional<Vec2i> TerrainBrush::CellUnder(Vec2 screenPoint) const {
  if (PointerDispatch::IsOverCanvas()) return std::nullopt;
  const Vec2 world = CameraMgr::Instance()->CameraDefault()->ScreenToWorldPoint(screenPoint);
  const Vec2i cell = terrain->WorldToCell({world, 0});
  const bool isFree =
      terrain->GroundRect.Contains(cell.x, cell.y) && !ground->InAnyZone(cell.x, cell.y);
  return isFree ? std::optional(cell) : std::nullopt;
}

void TerrainBrush::MoveCursor(std::optional<Vec2i> cell) const {
  SceneObject& cursorGrid = cursor_->LayoutGrid()->Owner();
  if (cell) cursorGrid.GetTransform().SetPosition(terrain->DataTilemap->CellToWorld({*cell, 0}));
  cursorGrid.SetActive(cell.has_value());
}

void TerrainBrush::Extend(Vec2i cell) {
  if (std::ranges::find(stroke_, cell) != stroke_.end()) return;
  stroke_.push_back(cell);
  if (inHand_ == kEraser) {
    terrain->SetPreview({}, 0, stroke_);
  } else {
    terrain->SetPreview(stroke_, *inHand_);
  }
  CutHoles();
}

void TerrainBrush::Commit() {
  for (const Vec2i& cell : std::exchange(stroke_, {})) {
    terrain->SetOverride(cell.x, cell.y, *inHand_);
  }
  terrain->ClearPreview();
  CutHoles();
}

void TerrainBrush::CutHoles() const {
  std::vector<Vec2i> water;
  for (const Vec2i& cell : terrain->EnumerateSettledCells(kWater)) {
    if (terrain->GetTerrainId(cell.x, cell.y) == kWater) water.push_back(cell);
  }
  ground->SetWaterCells(std::move(water));
}

}  // namespace Sample
