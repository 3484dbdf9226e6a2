#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/base/math.h"
#include "engine/tilemap/tile.h"

namespace Engine {

class AuthoredValue;

/// Orders cells by z, then y, then x.
struct LayerRowOrder {
  bool operator()(Vec3i a, Vec3i b) const {
    return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
  }
};

/// The occupied cells of a tilemap, in square chunks, so that a change redraws only its own chunk.
///
/// It is authored as a picture: a legend of one-character keys, and layers of rows. The last row
/// starts at the layer's origin and each row above it has the next y. A "." is an empty cell.
///
///     {"legend": {"g": "Tiles/Grass", "s": {"type": "Tile", "sprite": "Art/stone.svg"}},
///      "layers": [{"origin": [-1, 0, 0], "rows": ["gg.",
///                                                 "gss"]}]}
class TileStore {
 public:
  static constexpr int kChunkSide = 32;

  struct Cell {
    std::shared_ptr<TileBase> tile;
    TileData data;
  };
  struct Chunk {
    std::map<Vec3i, Cell, LayerRowOrder> cells;
    /// A number that no other state of any chunk has had.
    std::uint64_t revision = 0;
  };
  using ChunkMap = std::map<Vec3i, Chunk, LayerRowOrder>;

  /// Null where there is no tile.
  const Cell* Find(Vec3i cell) const;
  /// Makes the cell if it is missing, and counts as a change of its chunk.
  Cell& Edit(Vec3i cell);
  void Erase(Vec3i cell);

  /// None of them is empty.
  const ChunkMap& Chunks() const { return chunks_; }
  /// Around every cell that has held a tile since the last `CompressBounds`.
  BoundsInt CellBounds() const { return bounds_; }
  void CompressBounds();

 private:
  void GrowBounds(Vec3i cell);

  ChunkMap chunks_;
  BoundsInt bounds_{{}, {0, 0, 1}};
};

void ReadAuthored(const AuthoredValue& from, TileStore& to);

}  // namespace Engine
