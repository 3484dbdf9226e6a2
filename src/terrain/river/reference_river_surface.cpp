/*
 * Draws a set of water cells as square chunks of quads that share one block of shader properties.
 * Rebuild makes what depends on the cells and the grid: a small map with one pixel per cell, the
 * bounds and the chunks. Tick then moves time and level forward and sends the properties again,
 * without touching the meshes. The map also serves as the sign that the surface is built: while it
 * is null, properties and single-cell edits are ignored.
 */
#include "terrain/river/reference_river_surface.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/host/host.h"
#include "engine/host/time.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/scene_object.h"
#include "terrain/river/reference_river_reflection.h"
#include "terrain/river/reference_river_shore_distance.h"
#include "terrain/water_level.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

using Cell = ReferenceRiverSurface::Cell;

// In cells around the water, for the cell map and for the chunks.
constexpr int kMargin = 2;
// Twice the margin, so the span from two cells before a cell to two after it touches at most two
// chunks along an axis.
constexpr int kSmallestChunk = 4;
// The time starts anew after this many seconds, before a float gets too coarse for smooth motion.
constexpr float kTimeRange = 10000;

std::set<std::pair<int, int>> ChunkKeys(const std::vector<Cell>& cells, int side) {
  // Divides as doubles and rounds down, so cell -1 belongs to chunk -1 and not to 0. At side 16,
  // cell 15 reaches 13 and 17, and so needs chunks 0 and 1.
  const auto chunkOf = [side](double cell) { return FloorToInt(cell / side); };
  std::set<std::pair<int, int>> keys;
  // No chunk is narrower than the margins, so their corners reach every one.
  for (const Cell& cell : cells) {
    for (const double dx : {-kMargin, kMargin}) {
      for (const double dy : {-kMargin, kMargin}) {
        keys.emplace(chunkOf(cell.X + dx), chunkOf(cell.Y + dy));
      }
    }
  }
  return keys;
}

}  // namespace

void Cell::Describe(Fields<Cell>& fields) {
  fields.Add("X", &Cell::X);
  fields.Add("Y", &Cell::Y);
  fields.Add("Amount", &Cell::Amount);
}

void ReferenceRiverSurface::Describe(Fields<ReferenceRiverSurface>& fields) {
  fields.Add("Material", &ReferenceRiverSurface::Material);
  fields.Add("Setting", &ReferenceRiverSurface::Setting);
  fields.Add("InitializeWaterLevelFromSetting",
             &ReferenceRiverSurface::InitializeWaterLevelFromSetting);
  fields.Add("Cells", &ReferenceRiverSurface::Cells);
  fields.Add("Origin", &ReferenceRiverSurface::Origin);
  fields.Add("AxisX", &ReferenceRiverSurface::AxisX);
  fields.Add("AxisY", &ReferenceRiverSurface::AxisY);
  fields.Add("WaterLevel", &ReferenceRiverSurface::WaterLevel);
  fields.Add("AnimateWaterLevel", &ReferenceRiverSurface::AnimateWaterLevel);
  fields.Add("AnimateSurface", &ReferenceRiverSurface::AnimateSurface);
  fields.Add("LevelCycleSeconds", &ReferenceRiverSurface::LevelCycleSeconds);
  fields.Add("PreviewTime", &ReferenceRiverSurface::PreviewTime);
  fields.Add("SortingLayer", &ReferenceRiverSurface::SortingLayer);
  fields.Add("SortingOrder", &ReferenceRiverSurface::SortingOrder);
  fields.Add("ChunkSize", &ReferenceRiverSurface::ChunkSize);
}
ENGINE_REGISTER_TYPE(ReferenceRiverSurface);

void ReferenceRiverSurface::SetFrame(const CellFrame& frame) {
  // Stores the axes alone. The inverse, the bounds and the meshes follow at the next Rebuild.
  Origin = frame.origin;
  AxisX = frame.axisX;
  AxisY = frame.axisY;
}

void ReferenceRiverSurface::SetCells(std::vector<Cell> cells) {
  Cells = std::move(cells);
  Rebuild();
}

void ReferenceRiverSurface::SetCellAmount(int x, int y, float amount) {
  const auto index = cellIndex_.find({x, y});
  // Changes the amount of a cell that exists and does not add one. The outline depends on which
  // cells there are, not on their amounts, so the shore distances stay valid.
  if (!map_ || index == cellIndex_.end()) return;
  At(Cells, static_cast<long long>(index->second)).Amount = Clamp01(amount);
  map_->EditPixels([&](Image& image) { PaintCell(image, {x, y, amount}); });
}

void ReferenceRiverSurface::Rebuild() {
  Release();
  // Emptied before the early returns below, so a surface that fails to build does not keep the
  // extent of the last one.
  worldBounds_ = {};
  AdoptBaseMaterial();
  if (!Material || Cells.empty()) return;
  if (Setting && !Setting->HasTerrainData()) {
    Console::Warning(
        "水面缺少同尺寸的水位数据 Sheet：仅显示干地。请按 Terrain1001 美术规范提供 RGBA "
        "高度/遮罩图。");
  }
  // The inverse divides by the determinant. Axes that are parallel or zero have no way back from
  // world to cell.
  if (std::abs(Frame().Determinant()) < 1e-6F) {
    Console::Error("River grid axes are singular.");
    return;
  }
  if (!BuildCellMap()) return;

  inverse_ = Frame().Inverse();
  // Needed before ApplyProperties, which may build the shore distances over these bounds.
  worldBounds_ = MeasureCells();
  const int side = std::max(ChunkSize, kSmallestChunk);
  for (const auto& [x, y] : ChunkKeys(Cells, side)) AddChunk({x, y}, side);
  ApplyProperties();
}

void ReferenceRiverSurface::Tick(float seconds) {
  // At 12345 seconds the shader gets 2345. The water level below still takes the full time.
  if (AnimateSurface) PreviewTime = std::fmod(seconds, kTimeRange);
  if (AnimateWaterLevel) {
    // The setting's cycle and limits win over the component's own. A cycle shorter than two
    // seconds, zero included, counts as two.
    const float cycle = Setting ? Setting->LevelCycleSeconds : LevelCycleSeconds;
    WaterLevel = SwingingLevel(Setting ? Setting->CycleMin : 0.02F,
                               Setting ? Setting->CycleMax : 0.97F, std::max(cycle, 2.0F), seconds);
  }
  ApplyProperties();
}

void ReferenceRiverSurface::FillProperties(PropertyBlock& block, float level, float time) {
  block.Clear();
  // The setting goes in first, so that the values of this surface are written after it.
  if (Setting) Setting->Apply(block);
  FillShoreDistance(block);
  if (const auto reflection = Owner().GetComponent<ReferenceRiverReflection>()) {
    reflection->Apply(block);
  } else {
    block.Set("_RiverReflectionReady", 0.0F);
  }
  block.Set("_CellMap", map_);
  block.Set("_MapRect", rect_);
  block.Set("_GridOrigin", Vec4(Origin, 0, 0));
  block.Set("_GridInverse", inverse_);
  block.Set("_WaterLevel", level);
  block.Set("_WaterTime", time * (Setting ? Setting->AnimationSpeed : 1));
}

void ReferenceRiverSurface::ApplyProperties() {
  if (!map_) return;
  // Also notices a setting whose material was exchanged since the last call, without a Rebuild.
  AdoptBaseMaterial();
  FillProperties(properties_, WaterLevel, PreviewTime);
  for (const Ref<MeshRenderer>& renderer : renderers_) {
    // The check skips chunks that were destroyed from elsewhere.
    if (renderer) renderer->propertyBlock = properties_;
  }
}

void ReferenceRiverSurface::OnEnable() {
  // Before Rebuild, which already sends the level to the new chunks.
  if (Setting && InitializeWaterLevelFromSetting) WaterLevel = Setting->InitialWaterLevel;
  Rebuild();
}

void ReferenceRiverSurface::OnUpdate() {
  // Game time in play; outside it the real clock keeps the water moving.
  Tick(static_cast<float>(TheHost().IsPlaying() ? Time::Now() : Time::Real()));
}

void ReferenceRiverSurface::Release() {
  // The list is emptied before the walk, so it holds no chunk that is being destroyed.
  for (const Ref<MeshRenderer>& renderer : std::exchange(renderers_, {})) {
    if (!renderer) continue;
    // Switched off first, so that hiding it does not depend on when Destroy takes effect.
    renderer->Owner().SetActive(false);
    renderer->Owner().Destroy();
  }
  map_.reset();
  // The field is built when it is null, so dropping it here is what makes new cells get a new one.
  shoreDistance_.reset();
  cellIndex_.clear();
  properties_.Clear();
}

void ReferenceRiverSurface::AdoptBaseMaterial() {
  if (!Setting || !Setting->BaseMaterial || Setting->BaseMaterial == Material) return;
  Material = Setting->BaseMaterial;
  // Chunks that already exist take the new material in place.
  for (const Ref<MeshRenderer>& renderer : renderers_) {
    if (renderer) renderer->SetMaterial(Material);
  }
}

bool ReferenceRiverSurface::BuildCellMap() {
  const auto [left, right] = std::ranges::minmax(Cells, {}, &Cell::X);
  const auto [bottom, top] = std::ranges::minmax(Cells, {}, &Cell::Y);
  // In 64 bits, because two cells far apart can differ by more than an int holds. Columns 3 to 7
  // give 7 - 3 + 1 + 4 = 9 pixels.
  const std::int64_t width = std::int64_t{right.X} - left.X + 1 + kMargin + kMargin;
  const std::int64_t height = std::int64_t{top.Y} - bottom.Y + 1 + kMargin + kMargin;
  if (std::max(width, height) > GraphicsDevice::MaxTextureSize()) {
    Console::Error("River cell map exceeds texture limit; split this world into regions.");
    return false;
  }

  // Has to be set before the first PaintCell, which counts pixels from it.
  lowestCell_ = {left.X, bottom.Y};
  Image image(Vec2i(width, height));
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    // If a cell is listed twice, the later one wins both here and in the image.
    cellIndex_[{Cells[i].X, Cells[i].Y}] = i;
    PaintCell(image, Cells[i]);
  }
  rect_ = ShaderRect(Vec2(lowestCell_) - float{kMargin}, image.Size());
  map_ = Texture::Create(std::move(image));
  map_->name = "River cell field (transient)";
  return true;
}

void ReferenceRiverSurface::PaintCell(Image& map, const Cell& cell) const {
  // With the lowest column at 3, column 5 goes to pixel 5 - 3 + 2 = 4. Red marks a cell with
  // water, green holds its amount; the margin stays unpainted.
  map.At(cell.X - lowestCell_.x + kMargin, cell.Y - lowestCell_.y + kMargin) =
      Color32::From({1, cell.Amount, 0, 1});
}

Bounds ReferenceRiverSurface::MeasureCells() const {
  // Starts at a cell and not at empty bounds, which could draw in the world's origin. The list
  // must not be empty.
  Bounds bounds = Bounds::Around(Point({Cells.front().X, Cells.front().Y}), {});
  for (const Cell& cell : Cells) {
    // A whole cell to each side covers the quads that a cell takes part in. Four corners are
    // needed because the axes may be skewed.
    for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1)}) {
      bounds.Encapsulate(Point(Vec2(cell.X, cell.Y) + corner));
    }
  }
  return bounds;
}

void ReferenceRiverSurface::AddChunk(Vec2i key, int side) {
  std::vector<Vertex> corners;
  for (const Vec3i& corner : SBSDualGrid::CornerOffsets) {
    // Key (1, 0) at side 16 covers cells 16 to 32 across and 0 to 16 up. The corners go from world
    // to the owner's space, as the chunk is its child.
    const Vec3 world = Point((Vec2(key) + Vec2(corner)) * static_cast<float>(side));
    corners.push_back({.position = GetTransform().InverseTransformPoint(world)});
  }
  const auto mesh = std::make_shared<Mesh>();
  mesh->name = "River chunk";
  mesh->Set(std::move(corners), {kQuadTriangles.begin(), kQuadTriangles.end()});

  const Ref<SceneObject> chunk = SceneObject::Create(Format("River chunk {0}", key), Owner());
  chunk->transient = true;
  chunk->layer = Owner().layer;
  chunk->AddComponent<MeshFilter>()->mesh = mesh;
  const Ref<MeshRenderer> renderer = chunk->AddComponent<MeshRenderer>();
  renderer->SetMaterial(Material);
  renderer->sortingLayer = Engine::SortingLayer::Named(SortingLayer);
  renderer->sortingOrder = SortingOrder;
  renderers_.push_back(renderer);
}

Vec3 ReferenceRiverSurface::Point(Vec2 cell) const {
  return {Frame().Point(cell), GetTransform().Position().z};
}

void ReferenceRiverSurface::FillShoreDistance(PropertyBlock& block) {
  const bool needed = Setting && Setting->HandDrawnRipples && !Setting->AnimatedCausticsEnabled;
  // Built on first need, so ripples switched on later get their field without a Rebuild, and
  // surfaces without them do not pay for it.
  if (needed && !shoreDistance_ && !Cells.empty()) {
    shoreDistance_ = ReferenceRiverShoreDistance::Build(*this, shoreRect_);
  }
  // White stands in while there is no field, so the shader has a texture to read.
  block.Set("_ShoreDistanceMap", shoreDistance_ ? shoreDistance_ : Texture::White());
  block.Set("_ShoreDistanceRect", shoreRect_);
}

}  // namespace Zelt::SimBuildSystemV2
