#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/tilemap/tilemap.h"

namespace Engine {

/// `Chunk` keeps a mesh for each chunk and culls by chunk. `Individual` adds every tile by itself,
/// in one order over the whole map.
enum class TilemapMode { Chunk, Individual };
ENGINE_ENUM_NAMES(TilemapMode, Chunk, Individual);

/// The corner of the cells, by their x and y, that is drawn first. Lower layers go before higher.
enum class TileSortOrder { BottomLeft, BottomRight, TopLeft, TopRight };
ENGINE_ENUM_NAMES(TileSortOrder, BottomLeft, BottomRight, TopLeft, TopRight);

/// Draws the tilemap of its object.
class TilemapRenderer final : public Renderer {
 public:
  TilemapMode mode = TilemapMode::Chunk;
  TileSortOrder sortOrder = TileSortOrder::BottomLeft;

  static void Describe(Fields<TilemapRenderer>& fields);

  Bounds LocalBounds() const override;
  void Submit(DrawList& list) override;

 private:
  /// Neighbours in the drawing order that share a texture.
  struct Strip {
    std::shared_ptr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<VertexIndex> triangles;
  };
  struct ChunkMesh {
    Vec3i place;
    std::uint64_t revision = 0;
    std::vector<Strip> strips;
    Bounds bounds;
  };
  /// What all meshes depend on.
  struct Layout {
    GridGeometry geometry;
    Vec3 anchor;
    TileSortOrder order = TileSortOrder::BottomLeft;

    bool operator==(const Layout&) const = default;
  };

  bool AllowsMultiple() const override { return false; }

  /// In drawing order. Builds only those whose chunk has changed.
  const std::vector<ChunkMesh>& Meshes() const;
  bool IsUpToDate(const TileStore::ChunkMap& chunks) const;
  ChunkMesh BuildMesh(Vec3i place, const TileStore::Chunk& chunk) const;
  void SubmitChunks(DrawList& list, Draw draw) const;
  void SubmitTiles(DrawList& list, Draw draw) const;

  mutable Ref<Tilemap> tilemap_;
  mutable Layout layout_;
  mutable std::vector<ChunkMesh> meshes_;
};

}  // namespace Engine
