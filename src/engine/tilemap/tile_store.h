#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/tilemap/tile.h"

namespace Engine {

class AuthoredValue;
struct FieldKind;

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
  using Entry = std::pair<Vec3i, Cell>;

  /// The cells of one chunk: a grid of slots over a dense list, so that a cell is found in one
  /// step. They are walked in `LayerRowOrder`.
  class ChunkCells {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Entry;
      using difference_type = std::ptrdiff_t;
      using pointer = const Entry*;
      using reference = const Entry&;

      Iterator() = default;
      const Entry& operator*() const { return cells_->entries_[cells_->slots_[slot_] - 1]; }
      const Entry* operator->() const { return &**this; }
      Iterator& operator++();
      Iterator operator++(int);
      bool operator==(const Iterator& other) const { return slot_ == other.slot_; }

     private:
      friend class ChunkCells;
      Iterator(const ChunkCells* cells, int slot);

      const ChunkCells* cells_ = nullptr;
      int slot_ = 0;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, kSlots}; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// Null where there is no tile. The cell must lie in this chunk.
    const Cell* Find(Vec3i cell) const;
    /// Makes the cell if it is missing. The cell must lie in this chunk.
    Cell& Edit(Vec3i cell);
    /// False if there was no tile.
    bool Erase(Vec3i cell);

   private:
    static constexpr int kSlots = kChunkSide * kChunkSide;
    static int SlotOf(Vec3i cell);

    /// One past the cell's place in `entries_`, or 0 where there is none.
    std::array<std::uint16_t, kSlots> slots_{};
    std::vector<Entry> entries_;
  };
  struct Chunk {
    ChunkCells cells;
    /// A number that no other state of any chunk has had.
    std::uint64_t revision = 0;
  };
  using ChunkMap = std::map<Vec3i, Chunk, LayerRowOrder>;

  /// Null where there is no tile. It stays valid until the next `Edit` or `Erase`. It remembers
  /// the chunk it found, so two threads may not call it at once.
  const Cell* Find(Vec3i cell) const;
  /// Makes the cell if it is missing, and counts as a change of its chunk. It stays valid until the
  /// next `Edit` or `Erase`.
  Cell& Edit(Vec3i cell);
  void Erase(Vec3i cell);

  /// None of them is empty.
  const ChunkMap& Chunks() const { return chunks_; }
  /// Around every cell that has held a tile since the last `CompressBounds`.
  BoundsInt CellBounds() const { return bounds_; }
  void CompressBounds();

 private:
  /// The chunk found last. It points into its own store's map, so a copy or a move of the store
  /// starts without it, and the store moved from forgets it too.
  struct LastChunk {
    Vec3i place;
    Chunk* chunk = nullptr;

    LastChunk() = default;
    LastChunk(const LastChunk& /*other*/) {}
    LastChunk(LastChunk&& other) noexcept { other.chunk = nullptr; }
    LastChunk& operator=(const LastChunk& other) {
      if (this != &other) chunk = nullptr;
      return *this;
    }
    LastChunk& operator=(LastChunk&& other) noexcept {
      chunk = other.chunk = nullptr;
      return *this;
    }
    ~LastChunk() = default;
  };

  /// Null where there is none. Edits mostly stay in one chunk, so the last one found is kept.
  Chunk* FindChunk(Vec3i place) const;
  void GrowBounds(Vec3i cell);

  ChunkMap chunks_;
  BoundsInt bounds_{{}, {0, 0, 1}};
  mutable LastChunk last_;
};

void ReadAuthored(const AuthoredValue& from, TileStore& to);
FieldKind FieldKindOf(std::type_identity<TileStore> /*store*/);
/// Only an empty one has a form here.
std::string WriteAuthored(const TileStore& from);

}  // namespace Engine
