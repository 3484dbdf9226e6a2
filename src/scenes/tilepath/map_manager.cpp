/*
 * Builds the grid of overlay tiles that the path scenes work on. The base class drives the work in
 * `OnStart`: it asks the derived class for tilemaps, creates an overlay for each newly covered
 * cell and hands it back through `AddToMap`. The derived classes differ in which tilemaps they
 * offer and what they store.
 */
#include "scenes/tilepath/map_manager.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_set>

#include "engine/base/format.h"
#include "engine/tilemap/tilemap_renderer.h"

using namespace Engine;

namespace {

// Shared by the managers of all three namespaces, so `Instance` in each has to cast it to its own
// type.
Ref<finished1::MapManagerBase> firstManager;

int SortingOrderOf(const Tilemap& tilemap) {
  const SceneObject& object = tilemap.Owner();
  return Require(object.GetComponent<TilemapRenderer>(), "the renderer of " + object.name)
      .sortingOrder;
}

// Negating z puts the highest layer first: of (2, 3, 0) and (2, 3, 1), the latter leads. Ties are
// settled by y, then x, which keeps the order fixed.
std::vector<PlacedTile> TopLayerFirst(const Tilemap& tilemap) {
  std::vector<PlacedTile> tiles = tilemap.AllTiles();
  std::ranges::sort(tiles, {}, [](const PlacedTile& placed) {
    return std::tuple(-placed.cell.z, placed.cell.y, placed.cell.x);
  });
  return tiles;
}

}  // namespace

namespace finished1 {

void MapManagerBase::Describe(Fields<MapManagerBase>& fields) {
  fields.Add("overlayTemplate", &MapManagerBase::overlayTemplate);
  fields.Add("overlayContainer", &MapManagerBase::overlayContainer);
}

Ref<MapManagerBase> MapManagerBase::First() { return firstManager; }

void MapManagerBase::OnCreate() {
  if (firstManager) {
    Owner().Destroy();
  } else {
    firstManager = this;
  }
}

void MapManagerBase::OnStart() {
  // A duplicate that still gets here must not build a second set of overlays.
  if (firstManager.Get() != this) return;
  std::unordered_set<Vec2i> covered;
  for (const Ref<Tilemap>& tilemap : MappedTilemaps()) {
    for (const auto& [cell, tile] : TopLayerFirst(*tilemap)) {
      // `covered` holds only x and y, so the first tile seen in a column wins and lower ones are
      // skipped. This relies on the order from `MappedTilemaps` and `TopLayerFirst`.
      if (covered.emplace(cell).second) AddToMap(cell, CreateOverlay(*tilemap, cell));
    }
  }
}

SceneObject& MapManagerBase::CreateOverlay(const Tilemap& tilemap, Vec3i cell) const {
  SceneObject& overlay = *Require(overlayTemplate, "overlayTemplate").Instantiate(overlayContainer);
  // The overlay sits one unit further along z than its cell's centre, but shares the tilemap's
  // sorting order.
  overlay.GetTransform().SetPosition(tilemap.GetCellCenterWorld(cell) + Vec3(0, 0, 1));
  SpriteOf(overlay).sortingOrder = SortingOrderOf(tilemap);
  return overlay;
}

ENGINE_REGISTER_TYPE(MapManager);

std::vector<Ref<Tilemap>> MapManager::MappedTilemaps() const {
  return {Owner().GetComponentInChildren<Tilemap>()};
}

void MapManager::AddToMap(Vec3i cell, SceneObject& overlay) { map[cell] = overlay; }

}  // namespace finished1

namespace finished2 {

ENGINE_REGISTER_TYPE(MapManager);

std::vector<Ref<Tilemap>> MapManager::MappedTilemaps() const {
  // A multimap keeps tilemaps of equal order, which a map would drop: orders 0, 2, 2 come out as
  // 2, 2, 0, equal ones in the order they were found.
  std::multimap<int, Ref<Tilemap>, std::greater<>> byOrder;
  for (const Ref<Tilemap>& tilemap : Owner().GetComponentsInChildren<Tilemap>()) {
    byOrder.emplace(SortingOrderOf(*tilemap), tilemap);
  }
  std::vector<Ref<Tilemap>> tilemaps;
  for (const auto& [order, tilemap] : byOrder) tilemaps.push_back(tilemap);
  return tilemaps;
}

void MapManager::AddToMap(Vec3i cell, SceneObject& overlay) {
  const Tile tile = overlay.GetComponent<OverlayTile>();
  // The tile keeps the whole cell, height included, as the map's key is only x and y.
  tile->gridLocation = cell;
  map[cell] = tile;
}

}  // namespace finished2

namespace finished3 {

ENGINE_REGISTER_TYPE(MapManager);

const Tile& MapManager::TileAt(Vec2i cell) const {
  const auto found = map.find(cell);
  if (found != map.end()) return found->second;
  throw Error(ErrorKind::MissingKey, Format("the map has no tile at {0}", cell));
}

Tiles MapManager::GetSurroundingTiles(Vec2i cell) const {
  // An unmapped cell throws here, before its neighbours are looked up.
  const Tile& center = TileAt(cell);
  Tiles tiles = finished2::NeighboursIn(map, cell);
  std::erase_if(tiles, [&](const Tile& tile) { return !tile->IsWithinStepOf(*center); });
  return tiles;
}

}  // namespace finished3
