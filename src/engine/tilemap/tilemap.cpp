/*
 * Keeps tiles by cell in a chunked store and turns edits into refreshed looks and change events. A
 * tile put into a cell is stored first and then asked for its data, so the answer can depend on
 * what the map already holds, and listeners hear of the change last. The look setters write into
 * that same stored data, where the next refresh replaces it. Cells become world points through the
 * layout geometry in local space, then through the object's transform.
 */
#include "engine/tilemap/tilemap.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"

namespace Engine {

void Tilemap::Describe(Fields<Tilemap>& fields) {
  fields.Add("color", &Tilemap::color);
  fields.Add("tileAnchor", &Tilemap::tileAnchor);
  fields.Add("tiles", &Tilemap::store_);
}
ENGINE_REGISTER_TYPE(Tilemap);

Event<Tilemap&, const std::vector<PlacedTile>&>& Tilemap::TileChanged() {
  static Event<Tilemap&, const std::vector<PlacedTile>&> event;
  return event;
}

Ref<Grid> Tilemap::LayoutGrid() const { return Owner().GetComponentInParent<Grid>(); }

GridGeometry Tilemap::Geometry() const {
  const Ref<Grid> grid = LayoutGrid();
  return grid ? static_cast<const GridGeometry&>(*grid) : GridGeometry();
}

Vec3 Tilemap::CellToWorld(Vec3i cell) const {
  return GetTransform().TransformPoint(Geometry().CellToLocal(cell));
}

Vec3i Tilemap::WorldToCell(Vec3 world) const {
  return Geometry().LocalToCell(GetTransform().InverseTransformPoint(world));
}

Vec3 Tilemap::GetCellCenterWorld(Vec3i cell) const {
  return GetTransform().TransformPoint(Geometry().PointInCell(cell, tileAnchor));
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vec3i cell) const {
  const TileStore::Cell* content = store_.Find(cell);
  return content ? content->tile : nullptr;
}

std::vector<PlacedTile> Tilemap::AllTiles() const {
  std::vector<PlacedTile> tiles;
  for (const auto& [place, chunk] : store_.Chunks()) {
    for (const auto& [cell, content] : chunk.cells) tiles.push_back({cell, content.tile});
  }
  // Each chunk is in order by itself, but a row can cross chunks. Cells (0, 1, 0) and (32, 0, 0)
  // lie in different chunks, so the walk can give the first one earlier although its y is higher.
  std::ranges::sort(tiles, LayerRowOrder(), &PlacedTile::cell);
  return tiles;
}

void Tilemap::SetTile(Vec3i cell, std::shared_ptr<TileBase> tile) {
  // Also ends the call for a null on an empty cell. Setting what is already there neither
  // refreshes nor raises the event.
  if (GetTile(cell) == tile) return;
  if (tile) {
    store_.Edit(cell).tile = tile;
    RefreshTile(cell);
    if (tile->StartUp(cell, *this)) RefreshAround(cell);
  } else {
    store_.Erase(cell);
  }
  TileChanged().Raise(*this, {{cell, std::move(tile)}});
}

void Tilemap::ClearAllTiles() {
  std::vector<PlacedTile> removed = AllTiles();
  for (PlacedTile& placed : removed) placed.tile = nullptr;
  store_ = {};
  if (!removed.empty()) TileChanged().Raise(*this, removed);
}

void Tilemap::RefreshAllTiles() {
  for (const PlacedTile& placed : AllTiles()) RefreshTile(placed.cell);
}

TileData Tilemap::GetTileData(Vec3i cell) const {
  const TileStore::Cell* content = store_.Find(cell);
  return content ? content->data : TileData();
}

void Tilemap::SetTileFlags(Vec3i cell, TileFlags flags) {
  if (HasTile(cell)) store_.Edit(cell).data.flags = flags;
}

void Tilemap::SetTileColor(Vec3i cell, Color tileColor) {
  if (MayChange(cell, TileFlags::LockColor)) store_.Edit(cell).data.color = tileColor;
}

void Tilemap::SetTileTransform(Vec3i cell, const TileTransform& transform) {
  if (MayChange(cell, TileFlags::LockTransform)) store_.Edit(cell).data.transform = transform;
}

void Tilemap::RefreshTile(Vec3i cell) {
  const std::shared_ptr<TileBase> tile = GetTile(cell);
  if (!tile) return;
  TileData data = tile->GetTileData(cell, *this);
  // The tile was handed this map and may have emptied the cell meanwhile; `Edit` would then bring
  // the cell back without a tile.
  if (HasTile(cell)) store_.Edit(cell).data = std::move(data);
}

void Tilemap::RefreshAround(Vec3i cell) {
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) RefreshTile(cell + Vec3i(x, y, 0));
  }
}

bool Tilemap::MayChange(Vec3i cell, TileFlags lock) const {
  const TileStore::Cell* content = store_.Find(cell);
  // Compares whole values, not bits: a cell flagged `LockColor` still lets its transform change,
  // while `LockAll` stops both.
  return content && content->data.flags != lock && content->data.flags != TileFlags::LockAll;
}

}  // namespace Engine
