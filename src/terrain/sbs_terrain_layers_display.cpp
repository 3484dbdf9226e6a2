// The half of `SBSTerrainLayers` that draws: display tilemaps, the water object, the paint cursor.

#include <algorithm>
#include <array>
#include <utility>

#include "engine/host/host.h"
#include "engine/scene/scene_object.h"
#include "terrain/river/reference_river_floating_preview.h"
#include "terrain/river/reference_river_reflection.h"
#include "terrain/river/reference_river_world_bridge.h"
#include "terrain/sbs_terrain_layers.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

// Turns the terrain ids of the data cells into tiles on one display tilemap per dry terrain, and
// leaves water to an object of its own. `EnsureLayers` fills `layers_`, which the drawing code
// reads, so without it a redraw shows nothing. A single change goes through `RefreshAround`, which
// draws at once; bulk changes collect display cells in `touched_` until `FlushTouched` draws them.
// Both ways end in `ShowDisplayCell`, which works out a corner mask for each layer. The paint
// cursor uses the same tiles but none of this state.
constexpr const char* kWaterNamePrefix = "[DynamicWater]";
const Vec3 kCellCentre(0.5F, 0.5F, 0);

/// Without the tile's own tint and turn, which would show as seams. Null removes the tile.
void ShowPlainTile(Tilemap& tilemap, Vec3i cell, const std::shared_ptr<TileBase>& tile) {
  tilemap.SetTile(cell, tile);
  if (!tile) return;
  tilemap.SetTileFlags(cell, TileFlags::None);
  tilemap.SetTileColor(cell, Color::White());
  tilemap.SetTileTransform(cell, {});
}

/// Inactive, so that nothing on it runs before it is set up.
Ref<ReferenceRiverWorldBridge> CreateWaterObject(const std::string& name, SceneObject& parent,
                                                 const SBSTerrainTileset& tileset) {
  const Ref<SceneObject> object = SceneObject::Create(name, parent);
  // `EnsureDynamicWater` switches it on, once `Source` and the surface's setting are in place.
  object->SetActive(false);
  object->transient = true;
  const auto surface = object->AddComponent<ReferenceRiverSurface>();
  surface->InitializeWaterLevelFromSetting = false;
  object->AddComponent<ReferenceRiverReflection>()->CaptureShader = tileset.ReflectionCaptureShader;
  const auto bridge = object->AddComponent<ReferenceRiverWorldBridge>();
  bridge->Surface = surface;
  bridge->WaterTerrainId = tileset.TerrainId;
  return bridge;
}

}  // namespace

// Starts from an empty `layers_`, so an early return leaves nothing to draw on. Scene objects are
// found again by name, so repeated calls do not pile up duplicates.
void SBSTerrainLayers::EnsureLayers() {
  layers_.clear();
  // With no source of terrain, nothing is made outside play. In play the layers are made even so,
  // since `SetBuiltinCells` may bring the cells later.
  if (!UseAuthoredCells && !DataTilemap && builtin_.empty() && !TheHost().IsPlaying()) return;
  SceneObject& parent = ResolveDisplayParent();
  const Ref<Grid> grid = IsInDataMode() ? DataTilemap->LayoutGrid() : ResolveLayoutGrid(parent);
  if (!grid) return;

  // Loops over a copy, so that a change to `Tilesets` while objects are being made cannot upset
  // the loop.
  for (const std::shared_ptr<SBSTerrainTileset>& tileset : std::vector(Tilesets)) {
    if (!tileset) continue;
    if (tileset->IsWater) {
      EnsureDynamicWater(*tileset, parent);
    } else if (tileset->TerrainId > 0 && !layers_.contains(tileset->TerrainId)) {
      // Of two tilesets with the same id, the first in the list wins.
      layers_.emplace(tileset->TerrainId, EnsureLayer(tileset, parent, *grid));
    }
  }
}

void SBSTerrainLayers::RebuildAllDisplay() {
  ++displayRevision_;
  for (const auto& [terrainId, layer] : std::map(layers_)) {
    if (layer.Tilemap) layer.Tilemap->ClearAllTiles();
  }
  // Neighbouring cells mark some of the same display cells; `touched_` is a set, so each is drawn
  // once however many cells or sources mark it.
  for (const CellIds* ids : {&builtin_, &overrides_, &preview_}) MarkAroundAll(*ids);
  FlushTouched();
}

Ref<Tilemap> SBSTerrainLayers::CreateFloatingPreview(Transform& root, const Grid& refGrid,
                                                     SortingLayer sortingLayerId, int sortingOrder,
                                                     const std::string& name) {
  // A child that is already there is returned as it is: the grid and sorting arguments count only
  // when it is made.
  if (const Ref<SceneObject> present = root.Owner().Find(name)) {
    return present->GetComponentInChildren<Tilemap>(Search::IncludeInactive);
  }
  const Ref<Grid> grid = SceneObject::Create(name, root.Owner())->AddComponent<Grid>();
  // Has to come before `DisplayOffset` below, which reads the geometry from this new grid.
  grid->SetGeometry(refGrid);
  const Ref<SceneObject> object = SceneObject::Create("Tilemap", grid->Owner());
  object->GetTransform().SetLocalPosition(SBSDualGrid::DisplayOffset(*grid));
  const Ref<Tilemap> tilemap = object->AddComponent<Tilemap>();
  tilemap->tileAnchor = kCellCentre;
  const Ref<TilemapRenderer> renderer = object->AddComponent<TilemapRenderer>();
  renderer->mode = TilemapMode::Individual;
  renderer->sortingLayer = sortingLayerId;
  renderer->sortingOrder = sortingOrder;
  return tilemap;
}

void SBSTerrainLayers::ShowIsolatedPreview(const Ref<Tilemap>& previewTm,
                                           const std::shared_ptr<SBSTerrainTileset>& tileset) {
  if (!previewTm) return;
  previewTm->ClearAllTiles();
  SceneObject& object = previewTm->Owner();
  if (tileset && tileset->IsWater && tileset->DynamicWater) {
    object.GetOrAddComponent<ReferenceRiverFloatingPreview>()->Show(*tileset);
    return;
  }
  // Before the return for an empty tileset, so that the water of an earlier call goes away in that
  // case too.
  if (const auto water = object.GetComponent<ReferenceRiverFloatingPreview>()) water->Hide();
  if (!tileset) return;

  const Ref<TilemapRenderer> renderer = object.GetComponent<TilemapRenderer>();
  if (renderer && tileset->DisplayMaterial) renderer->SetMaterial(tileset->DisplayMaterial);
  // Only one data cell is painted, so each of the four display cells around it has a single corner
  // filled: the masks are 1, 2, 4 and 8.
  for (int bit = 0; bit < 4; ++bit) {
    ShowPlainTile(*previewTm, SBSDualGrid::DisplayCellOf(0, 0, bit),
                  tileset->TileForMask(1 << bit));
  }
}

void SBSTerrainLayers::MarkAround(Vec2i cell) {
  ++displayRevision_;
  for (int bit = 0; bit < 4; ++bit) {
    touched_.insert(SBSDualGrid::DisplayCellOf(cell.x, cell.y, bit));
  }
}

void SBSTerrainLayers::MarkAroundAll(const CellIds& ids) {
  for (const auto& [cell, terrainId] : ids) MarkAround(cell);
}

// Empties `touched_` before drawing, so that cells marked by a listener meanwhile go into a fresh
// set and not into the one being looped over.
void SBSTerrainLayers::FlushTouched() {
  for (const Vec3i& d : std::exchange(touched_, {})) RefreshDisplayCell(d);
}

void SBSTerrainLayers::RefreshAround(Vec2i cell) {
  ++displayRevision_;
  // The four display cells share their corners, so each data cell is asked once, and all of them
  // before anything is drawn, so that the lookups overlap.
  std::array<std::pair<Vec2i, int>, 16> asked;
  // Four display cells with four corners each ask for 16 ids at most, so `asked` cannot overflow
  // even if no corner were shared.
  std::size_t askedCount = 0;
  const auto idAt = [&](Vec2i corner) {
    const auto begin = asked.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(askedCount);
    const auto known =
        std::find_if(begin, end, [=](const auto& entry) { return entry.first == corner; });
    if (known != end) return known->second;
    const int terrainId = GetTerrainId(corner.x, corner.y);
    asked[askedCount++] = {corner, terrainId};
    return terrainId;
  };
  std::array<Vec3i, 4> displayCells;
  std::array<std::array<int, 4>, 4> cornerIds{};
  for (int bit = 0; bit < 4; ++bit) {
    displayCells[bit] = SBSDualGrid::DisplayCellOf(cell.x, cell.y, bit);
    for (int corner = 0; corner < 4; ++corner) {
      cornerIds[bit][corner] = idAt(SBSDualGrid::CornerOf(displayCells[bit], corner));
    }
  }
  for (int bit = 0; bit < 4; ++bit) ShowDisplayCell(displayCells[bit], cornerIds[bit]);
}

// The bulk counterpart of `RefreshAround`: it looks up its own four corners and does not raise the
// revision, which `MarkAround` has already done.
void SBSTerrainLayers::RefreshDisplayCell(Vec3i d) {
  std::array<int, 4> cornerIds{};
  for (int bit = 0; bit < 4; ++bit) {
    const Vec2i corner = SBSDualGrid::CornerOf(d, bit);
    cornerIds[bit] = GetTerrainId(corner.x, corner.y);
  }
  ShowDisplayCell(d, cornerIds);
}

void SBSTerrainLayers::ShowDisplayCell(Vec3i d, const std::array<int, 4>& cornerIds) {
  // By id and on a copy, since whoever listens to the tilemaps may have the layers made anew.
  for (auto next = layers_.begin(); next != layers_.end();) {
    const auto [terrainId, layer] = *next;
    int mask = 0;
    // With corner ids 2, 2, 0, 5 the layer of terrain 2 gets mask 3 and that of terrain 5 mask 8.
    // Other layers get mask 0, whose null tile clears what they showed there.
    for (int bit = 0; bit < 4; ++bit) mask |= cornerIds[bit] == terrainId ? 1 << bit : 0;
    if (layer.Tilemap) ShowPlainTile(*layer.Tilemap, d, layer.Tileset->TileForMask(mask));
    // Looks for the next higher id afresh, because `next` may point into a map that has since been
    // cleared. As the ids only rise, the loop ends.
    next = layers_.upper_bound(terrainId);
  }
}

// A cheap test: a builtin terrain counts as drawn as soon as its tilemap holds any tile. Ids
// without a layer, such as water, are passed over.
bool SBSTerrainLayers::DisplayLooksStale() const {
  return std::ranges::any_of(builtin_, [this](const auto& entry) {
    const auto layer = layers_.find(entry.second);
    return layer != layers_.end() && layer->second.Tilemap->IsEmpty();
  });
}

// In data mode the layers become siblings of the data tilemap, so that its local position, which
// `EnsureLayer` copies, means the same for them. A data tilemap without a parent falls back to
// this object.
SceneObject& SBSTerrainLayers::ResolveDisplayParent() const {
  if (!IsInDataMode()) return DisplayParent ? DisplayParent->Owner() : Owner();
  const Ref<SceneObject> aboveData = DataTilemap->Owner().Parent();
  return aboveData ? *aboveData : Owner();
}

// An explicit grid wins, then one at or above the display parent, then one at or above this
// object. If all are missing the result is null, and `EnsureLayers` makes no layers.
Ref<Grid> SBSTerrainLayers::ResolveLayoutGrid(const SceneObject& parent) const {
  if (LayoutGrid) return LayoutGrid;
  const Ref<Grid> aroundParent = parent.GetComponentInParent<Grid>();
  return aroundParent ? aroundParent : Owner().GetComponentInParent<Grid>();
}

Ref<TilemapRenderer> SBSTerrainLayers::DataRenderer() const {
  return DataTilemap ? DataTilemap->Owner().GetComponent<TilemapRenderer>() : nullptr;
}

SBSTerrainLayers::LayerRuntime SBSTerrainLayers::EnsureLayer(
    const std::shared_ptr<SBSTerrainTileset>& tileset, SceneObject& parent,
    const Grid& grid) const {
  // Terrain 3 lives under "[Tilemap]Terrain_3". The name is the only link to an object from an
  // earlier run, so changing the prefix orphans those.
  const std::string name = DisplayNamePrefix + std::to_string(tileset->TerrainId);
  Ref<SceneObject> object = parent.Find(name);
  if (!object) object = SceneObject::Create(name, parent);

  const Vec3 base =
      IsInDataMode() ? DataTilemap->GetTransform().LocalPosition() : DataLocalPosition;
  // Set on found objects as well as new ones, so that a layer which was moved, turned or scaled
  // lines up with the data cells again.
  Transform& transform = object->GetTransform();
  transform.SetLocalPosition(base + SBSDualGrid::DisplayOffset(grid));
  transform.SetLocalRotation({});
  transform.SetLocalScale(Vec3(1));

  const Ref<Tilemap> tilemap = object->GetOrAddComponent<Tilemap>();
  tilemap->tileAnchor = kCellCentre;
  const Ref<TilemapRenderer> renderer = object->GetOrAddComponent<TilemapRenderer>();
  renderer->mode = TilemapMode::Chunk;
  renderer->sortOrder = TileSortOrder::TopRight;
  renderer->sortingLayer = IsInDataMode() && DataRenderer()
                               ? DataRenderer()->sortingLayer
                               : SortingLayer::Named(DisplaySortingLayer);
  renderer->sortingOrder = tileset->SortingOrder;
  if (tileset->DisplayMaterial) renderer->SetMaterial(tileset->DisplayMaterial);
  return {tileset, tilemap, renderer};
}

void SBSTerrainLayers::EnsureDynamicWater(const SBSTerrainTileset& tileset, SceneObject& parent) {
  if (!tileset.DynamicWater) return;
  const std::string name = kWaterNamePrefix + std::to_string(tileset.TerrainId);
  // Adopts an object that is already in the scene only while `water_` is empty. If it carries no
  // bridge, `water_` stays empty and a new object is made below.
  if (const Ref<SceneObject> present = parent.Find(name); present && !water_) {
    water_ = present->GetComponent<ReferenceRiverWorldBridge>();
  }
  if (!water_) water_ = CreateWaterObject(name, parent, tileset);

  water_->Source = this;
  // Undoes the mark that `CreateWaterObject` sets, since in authored mode the water belongs with
  // the authored terrain.
  if (UseAuthoredCells) water_->Owner().transient = false;
  if (water_->Surface) water_->Surface->Setting = tileset.DynamicWater;
  // Comes last, so that a new object wakes with its source and setting. The water is on only while
  // this component is.
  water_->Owner().SetActive(IsActiveAndEnabled());
}

}  // namespace Zelt::SimBuildSystemV2
