#pragma once

#include <memory>
#include <vector>

#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile_store.h"

namespace Engine {

/// A cell with its tile; in a change, null stands for a removed tile.
struct PlacedTile {
  Vec3i cell;
  std::shared_ptr<TileBase> tile;
};

/// Tiles by cell. The nearest grid on or above its object lays them out, in the tilemap's own
/// space; their sprites lie in its xy plane. `TileStore` describes the authored field "tiles".
class Tilemap : public Component {
 public:
  /// Multiplies the colour of every tile.
  Color color = Color::White();
  /// Where in its cell a tile's pivot lies.
  Vec3 tileAnchor{0.5F, 0.5F, 0};

  static void Describe(Fields<Tilemap>& fields);

  /// Raised after tiles were set or removed on any tilemap.
  static Event<Tilemap&, const std::vector<PlacedTile>&>& TileChanged();

  // The cells.

  Ref<Grid> LayoutGrid() const;
  /// That of the layout grid; without one, unit squares.
  GridGeometry Geometry() const;
  Vec3 CellToWorld(Vec3i cell) const;
  Vec3i WorldToCell(Vec3 world) const;
  /// The cell's anchor.
  Vec3 GetCellCenterWorld(Vec3i cell) const;

  /// Grows with the tiles, and shrinks only by `CompressBounds` and `ClearAllTiles`.
  BoundsInt CellBounds() const { return store_.CellBounds(); }
  void CompressBounds() { store_.CompressBounds(); }

  // The tiles.

  bool HasTile(Vec3i cell) const { return store_.Find(cell) != nullptr; }
  bool IsEmpty() const { return store_.Chunks().empty(); }
  std::shared_ptr<TileBase> GetTile(Vec3i cell) const;
  /// With x running fastest, then y, then z.
  std::vector<PlacedTile> AllTiles() const;
  /// Null removes the tile.
  void SetTile(Vec3i cell, std::shared_ptr<TileBase> tile);
  void ClearAllTiles();
  /// Asks every tile for its data again.
  void RefreshAllTiles();

  // The look of one cell. The setters leave an empty cell alone, and what its flags lock.

  TileData GetTileData(Vec3i cell) const;
  void SetTileFlags(Vec3i cell, TileFlags flags);
  void SetTileColor(Vec3i cell, Color tileColor);
  void SetTileTransform(Vec3i cell, const TileTransform& transform);

  /// For the renderer.
  const TileStore& Store() const { return store_; }

  void OnLoaded() override { RefreshAllTiles(); }

 private:
  bool AllowsMultiple() const override { return false; }

  void RefreshTile(Vec3i cell);
  void RefreshAround(Vec3i cell);
  bool MayChange(Vec3i cell, TileFlags lock) const;

  TileStore store_;
};

}  // namespace Engine
