// The terrain ids and the life cycle. What draws them is in sbs_terrain_layers_display.cpp.

#include "terrain/sbs_terrain_layers.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/scope_guard.h"
#include "engine/host/host.h"
#include "engine/host/time.h"
#include "engine/scene/scene_object.h"
#include "simbuild/cells.h"
#include "terrain/river/reference_river_world_bridge.h"
#include "terrain/water_level.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

using CellIds = SBSTerrainLayers::CellIds;

// 0 means that the map has no terrain there. The lookup adds no entry.
int IdAt(const CellIds& ids, Vec2i cell) {
  const auto found = ids.find(cell);
  return found == ids.end() ? 0 : found->second;
}

// An id of 0 or less removes the entry, so that a missing cell is the one way to say "no terrain"
// here.
void SetOrErase(CellIds& ids, Vec2i cell, int terrainId) {
  if (terrainId > 0) {
    ids[cell] = terrainId;
  } else {
    ids.erase(cell);
  }
}

// The cast gives null for an empty place as well as for another kind of tile, and both count as 0.
int MarkedTerrain(const PlacedTile& placed) {
  const auto* marker = dynamic_cast<const SBSTerrainMarkerTile*>(placed.tile.get());
  return marker ? marker->TerrainId : 0;
}

}  // namespace

void SBSTerrainLayers::AuthoredCell::Describe(Fields<AuthoredCell>& fields) {
  fields.Add("X", &AuthoredCell::X);
  fields.Add("Y", &AuthoredCell::Y);
  fields.Add("TerrainId", &AuthoredCell::TerrainId);
}

void SBSTerrainLayers::Describe(Fields<SBSTerrainLayers>& fields) {
  fields.Add("DataTilemap", &SBSTerrainLayers::DataTilemap);
  fields.Add("UseAuthoredCells", &SBSTerrainLayers::UseAuthoredCells);
  fields.Add("AuthoredCells", &SBSTerrainLayers::AuthoredCells);
  fields.Add("DisplayParent", &SBSTerrainLayers::DisplayParent);
  fields.Add("LayoutGrid", &SBSTerrainLayers::LayoutGrid);
  fields.Add("DataLocalPosition", &SBSTerrainLayers::DataLocalPosition);
  fields.Add("DisplaySortingLayer", &SBSTerrainLayers::DisplaySortingLayer);
  fields.Add("GroundRect", &SBSTerrainLayers::GroundRect).Within(-kLongestSide, kLongestSide);
  fields.Add("Tilesets", &SBSTerrainLayers::Tilesets);
  fields.Add("HideDataInPlayMode", &SBSTerrainLayers::HideDataInPlayMode);
  fields.Add("RebuildDisplayInPlayMode", &SBSTerrainLayers::RebuildDisplayInPlayMode);
  fields.Add("DemoAnimate", &SBSTerrainLayers::DemoAnimate);
  fields.Add("DemoPeriod", &SBSTerrainLayers::DemoPeriod);
  fields.Add("DemoMin", &SBSTerrainLayers::DemoMin);
  fields.Add("DemoMax", &SBSTerrainLayers::DemoMax);
  fields.Add("WaterLevel", &SBSTerrainLayers::WaterLevel);
  fields.Add("EnableReflection", &SBSTerrainLayers::EnableReflection);
  fields.Add("DemoLevels", &SBSTerrainLayers::DemoLevels);
  fields.Add("DemoHold", &SBSTerrainLayers::DemoHold);
}
ENGINE_REGISTER_TYPE(SBSTerrainLayers);

// A preview goes before an override, and an override before the built-in id. An erasing preview
// skips the override too, to show what would be left without it: with built-in 2 and override 7 it
// answers 2, and without the preview 7.
int SBSTerrainLayers::GetTerrainId(int x, int y) const {
  const int previewed = IdAt(preview_, {x, y});
  if (previewed == PreviewErase) return GetBuiltinTerrainId(x, y);
  return previewed > 0 ? previewed : GetSettledTerrainId(x, y);
}

int SBSTerrainLayers::GetSettledTerrainId(int x, int y) const {
  const int overridden = IdAt(overrides_, {x, y});
  return overridden > 0 ? overridden : GetBuiltinTerrainId(x, y);
}

// An empty grid means that there is no index, and the map is asked. Otherwise the grid answers
// alone, with 0 outside its rectangle, so each change to `builtin_` must be followed by
// `IndexBuiltin`.
int SBSTerrainLayers::GetBuiltinTerrainId(int x, int y) const {
  if (builtinGrid_.Ids.empty()) return IdAt(builtin_, {x, y});
  const std::optional<std::size_t> place = builtinGrid_.PlaceOf({x, y});
  return place ? builtinGrid_.Ids[*place] : 0;
}

CellSequence SBSTerrainLayers::EnumerateSettledCells(int terrainId) const {
  return CellSequence([self = Ref(this), terrainId, cells = std::vector<Vec2i>(),
                       next = std::size_t{0}](CellSequence::Cell previous) mutable {
    // The cells are gathered at the first step, not when the sequence is made. From then on it
    // walks its own list, which changes to the terrain do not disturb.
    if (!previous) cells = self->SettledCells(terrainId);
    return next < cells.size() ? CellSequence::Cell(cells[next++]) : std::nullopt;
  });
}

// Built-in cells under any override are left out, so a cell appears at most once. Previews play no
// part.
std::vector<Vec2i> SBSTerrainLayers::SettledCells(int terrainId) const {
  std::vector<Vec2i> cells;
  for (const auto& [cell, id] : overrides_) {
    if (id == terrainId) cells.push_back(cell);
  }
  for (const auto& [cell, id] : builtin_) {
    if (id == terrainId && !overrides_.contains(cell)) cells.push_back(cell);
  }
  return cells;
}

// A layer that exists for the id has the last word; the list is searched only without one. There
// the first match wins, and null entries are skipped.
std::shared_ptr<SBSTerrainTileset> SBSTerrainLayers::GetTileset(int terrainId) const {
  if (const auto layer = layers_.find(terrainId); layer != layers_.end()) {
    return layer->second.Tileset;
  }
  const auto listed = std::ranges::find_if(
      Tilesets, [=](const auto& tileset) { return tileset && tileset->TerrainId == terrainId; });
  return listed == Tilesets.end() ? nullptr : *listed;
}

bool SBSTerrainLayers::IsWaterTerrain(int terrainId) const {
  const auto tileset = GetTileset(terrainId);
  return tileset && tileset->IsWater;
}

// Without a grid it answers cell (0, 0, 0).
Vec3i SBSTerrainLayers::WorldToCell(Vec3 world) const {
  if (IsInDataMode()) return DataTilemap->WorldToCell(world);
  const Ref<Grid> grid = ResolveLayoutGrid(ResolveDisplayParent());
  return grid ? grid->WorldToCell(world) : Vec3i();
}

void SBSTerrainLayers::SetOverride(int x, int y, int terrainId) {
  SetAndRefresh(overrides_, {x, y}, terrainId);
}

void SBSTerrainLayers::SetOverrides(const std::vector<CellId>& cells) {
  for (const auto& [cell, terrainId] : cells) {
    SetOrErase(overrides_, cell, terrainId);
    MarkAround(cell);
  }
  // A single flush after all the changes, so it works from the final ids.
  FlushTouched();
}

void SBSTerrainLayers::ClearAllOverrides() {
  // Marked before the map is cleared, since the map is what tells which cells to redraw.
  MarkAroundAll(overrides_);
  overrides_.clear();
  FlushTouched();
}

void SBSTerrainLayers::SetPreview(const std::vector<Vec2i>& paintCells, int terrainId,
                                  const std::vector<Vec2i>& eraseCells) {
  // The cells of the old preview are marked as well, or those that are not in the new one would
  // keep their previewed look.
  MarkAroundAll(preview_);
  preview_.clear();
  const auto preview = [this](const std::vector<Vec2i>& cells, int id) {
    for (const Vec2i& cell : cells) {
      preview_[cell] = id;
      MarkAround(cell);
    }
  };
  if (terrainId > 0) preview(paintCells, terrainId);
  // Erasing comes last, so a cell in both lists is previewed as erased.
  preview(eraseCells, PreviewErase);
  FlushTouched();
}

void SBSTerrainLayers::ClearPreview() {
  if (!preview_.empty()) SetPreview({}, 0);
}

// The change goes to the source of the built-in cells, if there is one, and then to `builtin_`,
// which is what lookups read.
void SBSTerrainLayers::SetBuiltin(int x, int y, int terrainId) {
  if (UseAuthoredCells) {
    // Removes every entry for the cell, so duplicates in the list cannot outlive the change.
    std::erase_if(AuthoredCells, [=](AuthoredCell cell) { return cell.X == x && cell.Y == y; });
    if (terrainId > 0) AuthoredCells.push_back({x, y, terrainId});
  } else if (DataTilemap) {
    WriteMarker(x, y, terrainId);
  }
  SetAndRefresh(builtin_, {x, y}, terrainId);
}

void SBSTerrainLayers::SetBuiltinCells(const std::vector<CellId>& cells,
                                       const RectInt& groundRect) {
  // Authored cells take precedence: the arguments are ignored and the terrain is loaded from its
  // own list.
  if (UseAuthoredCells) {
    ReloadAuthoredTerrain();
    return;
  }
  builtin_.clear();
  for (const auto& [cell, terrainId] : cells) {
    if (terrainId > 0) {
      builtin_[cell] = terrainId;
    } else {
      // Later entries win over earlier ones for the same cell, so an id of 3 followed by 0 leaves
      // it empty.
      builtin_.erase(cell);
    }
  }
  IndexBuiltin();
  // An empty rectangle leaves the ground as it was.
  if (groundRect.width > 0 && groundRect.height > 0) GroundRect = groundRect;
  EnsureLayers();
  RebuildAllDisplay();
  ApplyWaterLevel();
}

void SBSTerrainLayers::RebuildBuiltinFromData() {
  // With no source to read, the cells given through `SetBuiltinCells` stay.
  if (!UseAuthoredCells && !DataTilemap) return;
  builtin_.clear();
  // A new number is how the water bridge learns, in its next update, that it has to follow.
  ++displayRevision_;
  if (UseAuthoredCells) {
    for (const AuthoredCell& cell : AuthoredCells) {
      if (cell.TerrainId > 0) builtin_[{cell.X, cell.Y}] = cell.TerrainId;
    }
    IndexBuiltin();
    return;
  }
  DataTilemap->CompressBounds();
  for (const PlacedTile& placed : DataTilemap->AllTiles()) {
    if (const int terrainId = MarkedTerrain(placed); terrainId > 0) {
      builtin_[placed.cell] = terrainId;
    }
  }
  IndexBuiltin();
}

void SBSTerrainLayers::ReloadAuthoredTerrain() {
  if (!UseAuthoredCells) return;
  RebuildBuiltinFromData();
  EnsureLayers();
  RebuildAllDisplay();
  ApplyWaterLevel();
  // Comes last because it reads the new ids. It brings the water up to date at once instead of in
  // the bridge's next update.
  if (water_) water_->Synchronize();
}

void SBSTerrainLayers::SetWaterLevel(float level01) {
  WaterLevel = Clamp01(level01);
  ApplyWaterLevel();
}

float SBSTerrainLayers::DemoLevelAt(float t) const {
  // The lower bound keeps the period above zero. A list with fewer than two levels has nothing to
  // step between, so the level then swings from `DemoMin` to `DemoMax`.
  const float period = std::max(DemoPeriod, 0.1F);
  return DemoLevels.size() >= 2 ? SteppedLevel(DemoLevels, DemoHold, period, t)
                                : SwingingLevel(DemoMin, DemoMax, period, t);
}

void SBSTerrainLayers::OnEnable() {
  const bool playing = TheHost().IsPlaying();
  EnsureLayers();
  RebuildBuiltinFromData();
  // In play mode the display that is already there is kept unless a rebuild is asked for or it
  // looks stale. In the editor it is always rebuilt.
  if (!playing || RebuildDisplayInPlayMode || DisplayLooksStale()) RebuildAllDisplay();
  ApplyWaterLevel();
  // The event is shared by all tilemaps, so the handler has to pick out its own. The reference is
  // tested before use in case this component is gone when a change arrives.
  tileListener_ = Tilemap::TileChanged().Add([self = Ref(this)](auto& tilemap, auto& changes) {
    if (self) self->OnTilemapTileChanged(tilemap, changes);
  });
  if (playing && HideDataInPlayMode && DataRenderer()) DataRenderer()->SetEnabled(false);
}

void SBSTerrainLayers::OnUpdate() {
  // While the demo runs, it overwrites `WaterLevel` in every frame.
  if (DemoAnimate && TheHost().IsPlaying()) {
    SetWaterLevel(DemoLevelAt(static_cast<float>(Time::Now())));
  }
}

void SBSTerrainLayers::OnDisable() {
  Tilemap::TileChanged().Remove(tileListener_);
  if (water_) water_->Owner().SetActive(false);
}

void SBSTerrainLayers::OnTilemapTileChanged(const Tilemap& tilemap,
                                            const std::vector<PlacedTile>& changes) {
  // Changes made by `WriteMarker` are ignored here, since its caller updates `builtin_` itself.
  if (UseAuthoredCells || suppressDataEvents_ || &tilemap != DataTilemap.Get()) return;
  for (const PlacedTile& change : changes) {
    SetOrErase(builtin_, change.cell, MarkedTerrain(change));
    // The index reads the id from the map, so the map has to be changed first.
    IndexBuiltin(change.cell);
    MarkAround(change.cell);
  }
  FlushTouched();
}

// An id of 0 or less leaves `marker` null, which clears the tile.
void SBSTerrainLayers::WriteMarker(int x, int y, int terrainId) {
  std::shared_ptr<SBSTerrainMarkerTile> marker;
  if (terrainId > 0) {
    const auto tileset = GetTileset(terrainId);
    if (!tileset || !tileset->Marker) return;  // the cell keeps the marker that it has
    marker = tileset->Marker;
  }
  suppressDataEvents_ = true;
  // The guard resets the flag on every way out, also if `SetTile` throws; otherwise later edits of
  // the tilemap would go unnoticed.
  const ScopeGuard listenAgain([this] { suppressDataEvents_ = false; });
  DataTilemap->SetTile({x, y, 0}, marker);
}

// Redraws only if the visible id changes. Turning a built-in 2 into 3 under an override of 7
// changes the map, but 7 still shows and nothing is redrawn.
void SBSTerrainLayers::SetAndRefresh(CellIds& ids, Vec2i cell, int terrainId) {
  const int shown = GetTerrainId(cell.x, cell.y);
  SetOrErase(ids, cell, terrainId);
  // Needed before the next line, because `GetTerrainId` may read the grid instead of the map.
  if (&ids == &builtin_) IndexBuiltin(cell);
  if (GetTerrainId(cell.x, cell.y) != shown) RefreshAround(cell);
}

void SBSTerrainLayers::IndexBuiltin() {
  builtinGrid_ = {};
  if (builtin_.empty()) return;
  Vec2i min = builtin_.begin()->first;
  Vec2i max = min;
  for (const auto& [cell, terrainId] : builtin_) {
    min = glm::min(min, cell);
    max = glm::max(max, cell);
  }
  // In 64 bits, since the cells may lie far apart; a sparse terrain keeps to the map alone.
  const std::int64_t width = std::int64_t{max.x} - min.x + 1;
  const std::int64_t height = std::int64_t{max.y} - min.y + 1;
  constexpr std::int64_t kSlack = 1024;
  const std::int64_t most = 4 * static_cast<std::int64_t>(builtin_.size()) + kSlack;
  // For 100 cells the limit is 1424 places: a spread of 30 by 30 is indexed, one of 40 by 40 is
  // not. Each side is tested first, so that the product cannot overflow.
  if (width > most || height > most || width * height > most) return;
  builtinGrid_.Rect = {min.x, min.y, static_cast<int>(width), static_cast<int>(height)};
  // Places that no cell fills stay 0, the same answer that the map would give.
  builtinGrid_.Ids.assign(static_cast<std::size_t>(width * height), 0);
  for (const auto& [cell, terrainId] : builtin_) {
    builtinGrid_.Ids[*builtinGrid_.PlaceOf(cell)] = terrainId;
  }
}

// Keeps the index in step after a change to one cell, without a new pass over the map. The
// rectangle does not grow: a new cell outside it drops the index until the next full build.
// Erasing outside it needs nothing, since the answer there is already 0.
void SBSTerrainLayers::IndexBuiltin(Vec2i cell) {
  if (builtinGrid_.Ids.empty()) return;
  const int terrainId = IdAt(builtin_, cell);
  if (const std::optional<std::size_t> place = builtinGrid_.PlaceOf(cell)) {
    builtinGrid_.Ids[*place] = terrainId;
  } else if (terrainId > 0) {
    builtinGrid_ = {};  // outside: the map answers alone from now on
  }
}

std::optional<std::size_t> SBSTerrainLayers::BuiltinGrid::PlaceOf(Vec2i cell) const {
  // In 64 bits, since a cell far out lies simply outside.
  const std::int64_t column = std::int64_t{cell.x} - Rect.x;
  const std::int64_t row = std::int64_t{cell.y} - Rect.y;
  if (column < 0 || row < 0 || column >= Rect.width || row >= Rect.height) return std::nullopt;
  // Row by row: in a rectangle at (10, 20) that is 5 wide and 4 high, cell (12, 21) is in column 2
  // of row 1, at place 7.
  return static_cast<std::size_t>(row * Rect.width + column);
}

// Without a water surface nothing happens, but `WaterLevel` keeps the value, and the bridge copies
// it when it next synchronizes.
void SBSTerrainLayers::ApplyWaterLevel() const {
  if (!water_ || !water_->Surface) return;
  water_->Surface->WaterLevel = WaterLevel;
  water_->Surface->ApplyProperties();
}

}  // namespace Zelt::SimBuildSystemV2
