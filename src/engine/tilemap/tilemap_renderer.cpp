/*
 * Turns the tiles of a tilemap into textured quads, either cached as meshes per chunk or submitted
 * one by one. Both modes first pass through `Meshes`, which looks up the tilemap, records the
 * layout that places the quads and rebuilds stale meshes, so it has to run before anything reads
 * `tilemap_` or `layout_`. The cache is mutable, so even the const `LocalBounds` may write it. The
 * map's colour travels with the draw as a tint, so changing it needs no rebuild.
 */
#include "engine/tilemap/tilemap_renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

using CellEntry = TileStore::Entry;

/// Orders cells, and chunks in the same way.
auto DrawnEarlier(TileSortOrder order) {
  const bool fromRight = order == TileSortOrder::BottomRight || order == TileSortOrder::TopRight;
  const bool fromTop = order == TileSortOrder::TopLeft || order == TileSortOrder::TopRight;
  // Negating an axis reverses it: with `BottomRight`, x 3 and 5 compare as -3 and -5, so 5 comes
  // first. The z sign stays 1, which keeps lower layers first in every order.
  const Vec3i sign(fromRight ? -1 : 1, fromTop ? -1 : 1, 1);
  return [sign](Vec3i a, Vec3i b) { return LayerRowOrder()(a * sign, b * sign); };
}

// Collects pointers into the chunk's own entries, so they hold only while the tilemap is not
// edited.
void AppendShownCells(const TileStore::Chunk& chunk, std::vector<const CellEntry*>& cells) {
  for (const CellEntry& entry : chunk.cells) {
    if (entry.second.data.sprite) cells.push_back(&entry);
  }
}

void SortForDrawing(std::vector<const CellEntry*>& cells, TileSortOrder order) {
  std::ranges::sort(cells, DrawnEarlier(order), [](const CellEntry* cell) { return cell->first; });
}

std::array<Vertex, 4> QuadOf(const TileData& tile, Vec3 anchor) {
  std::array<Vertex, 4> corners = tile.sprite->Vertices();
  for (Vertex& corner : corners) {
    corner.position = anchor + Vec3(tile.transform.Apply(corner.position), 0);
    corner.color = tile.color;
  }
  return corners;
}

void Include(std::optional<Bounds>& total, const Bounds& part) {
  if (!total) total = part;
  total->Encapsulate(part);
}

}  // namespace

void TilemapRenderer::Describe(Fields<TilemapRenderer>& fields) {
  fields.Include<Renderer>();
  fields.Add("mode", &TilemapRenderer::mode);
  fields.Add("sortOrder", &TilemapRenderer::sortOrder);
}
ENGINE_REGISTER_TYPE(TilemapRenderer);

Bounds TilemapRenderer::LocalBounds() const {
  std::optional<Bounds> total;
  for (const ChunkMesh& mesh : Meshes()) {
    // A mesh without strips has only a default box, which would stretch the total to a place where
    // nothing is drawn.
    if (!mesh.strips.empty()) Include(total, mesh.bounds);
  }
  return total.value_or(Bounds{});
}

void TilemapRenderer::Submit(DrawList& list) {
  if (Meshes().empty()) return;
  Draw draw = NewDraw();
  draw.tint = tilemap_->color;
  if (mode == TilemapMode::Chunk) {
    SubmitChunks(list, draw);
  } else {
    SubmitTiles(list, draw);
  }
}

void TilemapRenderer::SubmitChunks(DrawList& list, Draw draw) const {
  for (const ChunkMesh& mesh : meshes_) {
    if (!list.IsVisible(mesh.bounds.Transformed(draw.transform))) continue;
    for (const Strip& strip : mesh.strips) {
      draw.texture = strip.texture.get();
      draw.vertices = strip.vertices;
      draw.triangles = strip.triangles;
      list.Add(draw);
    }
  }
}

void TilemapRenderer::SubmitTiles(DrawList& list, Draw draw) const {
  std::vector<const CellEntry*> cells;
  for (const auto& [place, chunk] : tilemap_->Store().Chunks()) AppendShownCells(chunk, cells);
  // Sorts across chunk borders on each call, since the cached meshes are in order only chunk by
  // chunk.
  SortForDrawing(cells, sortOrder);

  draw.triangles = Sprite::Triangles();
  for (const CellEntry* cell : cells) {
    const TileData& tile = cell->second.data;
    const auto quad = QuadOf(tile, layout_.geometry.PointInCell(cell->first, layout_.anchor));
    draw.texture = tile.sprite->GetTexture().get();
    draw.vertices = quad;
    if (draw.texture) list.Add(draw);
  }
}

const std::vector<TilemapRenderer::ChunkMesh>& TilemapRenderer::Meshes() const {
  if (!Owner().GetCached(tilemap_)) return meshes_ = {};
  const Layout layout{tilemap_->Geometry(), tilemap_->tileAnchor, sortOrder};
  // A different grid, anchor or order moves or reorders quads without changing any chunk's
  // revision, so all meshes go.
  if (std::exchange(layout_, layout) != layout) meshes_.clear();
  const TileStore::ChunkMap& chunks = tilemap_->Store().Chunks();
  if (IsUpToDate(chunks)) return meshes_;

  std::map<std::uint64_t, ChunkMesh> built;
  // Chunks whose revision still has a mesh take it back, and the rest are built. Meshes marked 0
  // share one key and overwrite each other, which loses nothing as long as no chunk carries
  // revision 0.
  for (ChunkMesh& mesh : std::exchange(meshes_, {})) built[mesh.revision] = std::move(mesh);
  for (const auto& [place, chunk] : chunks) {
    const auto kept = built.find(chunk.revision);
    meshes_.push_back(kept == built.end() ? BuildMesh(place, chunk) : std::move(kept->second));
  }
  std::ranges::sort(meshes_, DrawnEarlier(sortOrder), &ChunkMesh::place);
  return meshes_;
}

bool TilemapRenderer::IsUpToDate(const TileStore::ChunkMap& chunks) const {
  // Places are distinct, so equal counts and a match for each mesh cover all chunks. If one chunk
  // went and another came, the counts agree but the lookup fails.
  return chunks.size() == meshes_.size() && std::ranges::all_of(meshes_, [&](const auto& mesh) {
           const auto chunk = chunks.find(mesh.place);
           return chunk != chunks.end() && chunk->second.revision == mesh.revision;
         });
}

TilemapRenderer::ChunkMesh TilemapRenderer::BuildMesh(Vec3i place,
                                                      const TileStore::Chunk& chunk) const {
  std::vector<const CellEntry*> cells;
  AppendShownCells(chunk, cells);
  SortForDrawing(cells, sortOrder);

  ChunkMesh mesh{place, chunk.revision, {}, {}};
  std::optional<Bounds> bounds;
  for (const CellEntry* cell : cells) {
    const TileData& tile = cell->second.data;
    const std::shared_ptr<Texture>& texture = tile.sprite->GetTexture();
    if (!texture) {
      mesh.revision = 0;  // built again until the sprite's atlas has come
      continue;
    }
    // Only the last strip may grow, which keeps the drawing order: textures A, A, B, A give three
    // strips.
    if (mesh.strips.empty() || mesh.strips.back().texture != texture) {
      mesh.strips.push_back({texture, {}, {}});
    }
    Strip& strip = mesh.strips.back();
    // Shifts the sprite's corner numbers past the quads already in the strip: for the third quad
    // `first` is 8, so corner 2 becomes 10. A chunk has at most 32 * 32 cells, so a strip stays
    // within 4096 vertices.
    const auto first = static_cast<VertexIndex>(strip.vertices.size());
    const auto quad = QuadOf(tile, layout_.geometry.PointInCell(cell->first, layout_.anchor));
    strip.vertices.insert(strip.vertices.end(), quad.begin(), quad.end());
    for (const VertexIndex corner : Sprite::Triangles()) strip.triangles.push_back(first + corner);
    Include(bounds, BoundsOf(quad));
  }
  mesh.bounds = bounds.value_or(Bounds{});
  return mesh;
}

}  // namespace Engine
