/*
 * Stores tiles sparsely, in square chunks that are one layer deep. Each chunk keeps a dense list
 * of cells and a slot table that leads into it. Lookups go from cell to chunk, by way of the chunk
 * found last, and then to the slot. Edits and erasures stamp the chunk with a new revision, and
 * edits also widen the bounds. Authored stores are read as text pictures and painted through Edit.
 */
#include "engine/tilemap/tile_store.h"

#include <bit>
#include <glm/vector_relational.hpp>
#include <ranges>
#include <string>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/content/fields.h"

namespace Engine {
namespace {

// Far enough for any world, and near enough that sizes and neighbours fit in 32 bits.
constexpr int kReach = 1 << 29;
constexpr char kEmptyKey = '.';
// The most cells on a side of a picture's layer, and its most layers. A phone game's map spans a
// few hundred cells, and the player keeps each tile that a picture paints.
constexpr std::size_t kLongestPictureSide = 1024;
constexpr std::size_t kMostPictureLayers = 64;

// Shared by all stores, so a chunk that is erased and made again does not repeat an earlier
// revision.
std::uint64_t lastRevision = 0;

// The shift in ChunkOf and the mask in SlotOf replace division and remainder, which works only for
// a power of two.
static_assert(std::has_single_bit(unsigned{TileStore::kChunkSide}));
constexpr int kChunkShift = std::countr_zero(unsigned{TileStore::kChunkSide});

// The shift rounds down, so cell -1 falls in chunk -1 and not in chunk 0.
Vec3i ChunkOf(Vec3i cell) { return {cell.x >> kChunkShift, cell.y >> kChunkShift, cell.z}; }

void CheckReach(Vec3i cell) {
  if (glm::clamp(cell, -kReach, kReach) != cell) {
    throw Error(ErrorKind::OutOfRange, Format("the cell {0} is too far out for a tile", cell));
  }
}

struct PictureLayer {
  Vec3i origin;
  std::vector<std::string> rows;

  static void Describe(Fields<PictureLayer>& fields) {
    fields.Add("origin", &PictureLayer::origin);
    fields.Add("rows", &PictureLayer::rows).Longest(kLongestPictureSide);
  }
};

struct Picture {
  std::map<std::string, std::shared_ptr<TileBase>> legend;
  std::vector<PictureLayer> layers;

  static void Describe(Fields<Picture>& fields) {
    fields.Add("legend", &Picture::legend);
    fields.Add("layers", &Picture::layers).Longest(kMostPictureLayers);
  }

  const std::shared_ptr<TileBase>& TileOf(char key) const {
    const auto entry = legend.find({key});
    // A key whose tile is null counts as missing.
    if (entry == legend.end() || !entry->second) {
      throw Error(ErrorKind::Content, Format("the legend has no tile \"{0}\"", std::string{key}));
    }
    return entry->second;
  }

  void Paint(const PictureLayer& layer, TileStore& store) const {
    CheckReach(layer.origin);
    Vec3i cell = layer.origin;
    // The last row lies at the origin and earlier ones above it, so the text looks like the map.
    // From origin (0, 0), the rows "ab" and "cd" put c at (0, 0) and a at (0, 1).
    for (const std::string& row : std::views::reverse(layer.rows)) {
      for (const char key : row) {
        if (key != kEmptyKey) store.Edit(cell).tile = TileOf(key);
        ++cell.x;
      }
      cell = {layer.origin.x, cell.y + 1, cell.z};
    }
  }
};

}  // namespace

// Moves on to the first occupied slot, or to kSlots at the end. Cells thus come row by row from
// the lowest y, whatever order they were added in.
TileStore::ChunkCells::Iterator::Iterator(const ChunkCells* cells, int slot)
    : cells_(cells), slot_(slot) {
  while (slot_ < kSlots && cells_->slots_[slot_] == 0) ++slot_;
}

TileStore::ChunkCells::Iterator& TileStore::ChunkCells::Iterator::operator++() {
  *this = {cells_, slot_ + 1};
  return *this;
}

TileStore::ChunkCells::Iterator TileStore::ChunkCells::Iterator::operator++(int) {
  Iterator before = *this;
  ++*this;
  return before;
}

int TileStore::ChunkCells::SlotOf(Vec3i cell) {
  constexpr int kMask = kChunkSide - 1;
  return (cell.y & kMask) * kChunkSide + (cell.x & kMask);
}

const TileStore::Cell* TileStore::ChunkCells::Find(Vec3i cell) const {
  // A slot holds the entry's index plus one, which leaves 0 to mean an empty cell.
  const int slot = slots_[SlotOf(cell)];
  return slot == 0 ? nullptr : &entries_[slot - 1].second;
}

// Adds the cell if it is missing. Use the reference before the next Edit or Erase, as either may
// move entries.
TileStore::Cell& TileStore::ChunkCells::Edit(Vec3i cell) {
  std::uint16_t& slot = slots_[SlotOf(cell)];
  if (slot == 0) {
    entries_.push_back({cell, {}});
    slot = static_cast<std::uint16_t>(entries_.size());
  }
  return entries_[slot - 1].second;
}

bool TileStore::ChunkCells::Erase(Vec3i cell) {
  std::uint16_t& slot = slots_[SlotOf(cell)];
  if (slot == 0) return false;
  // The last cell fills the gap, so that the list stays dense; the slots keep the order.
  if (const std::size_t gap = slot - 1; gap + 1 != entries_.size()) {
    // Of three entries, erasing the one in slot 1 gives the third cell slot 1 and moves it to
    // index 0.
    slots_[SlotOf(entries_.back().first)] = slot;
    entries_[gap] = std::move(entries_.back());
  }
  entries_.pop_back();
  // Cleared last, because the moved cell takes over the old number.
  slot = 0;
  return true;
}

TileStore::Chunk* TileStore::FindChunk(Vec3i place) const {
  // Runs of lookups in one chunk skip the map. Misses are not remembered, so a chunk made later is
  // still found.
  if (last_.chunk && last_.place == place) return last_.chunk;
  const auto found = chunks_.find(place);
  if (found == chunks_.end()) return nullptr;
  last_.place = place;
  // Only the store's own edits write through it.
  last_.chunk = const_cast<Chunk*>(&found->second);
  return last_.chunk;
}

const TileStore::Cell* TileStore::Find(Vec3i cell) const {
  const Chunk* chunk = FindChunk(ChunkOf(cell));
  return chunk ? chunk->cells.Find(cell) : nullptr;
}

// Counts as a change even if the caller writes nothing to the cell. The reach is checked first, so
// a cell too far out leaves the store untouched.
TileStore::Cell& TileStore::Edit(Vec3i cell) {
  CheckReach(cell);
  GrowBounds(cell);
  const Vec3i place = ChunkOf(cell);
  Chunk* chunk = FindChunk(place);
  if (!chunk) {
    chunk = &chunks_[place];
    last_.place = place;
    last_.chunk = chunk;
  }
  chunk->revision = ++lastRevision;
  return chunk->cells.Edit(cell);
}

// Erasing an empty cell leaves the revision alone. The bounds do not shrink here; CompressBounds
// does that.
void TileStore::Erase(Vec3i cell) {
  const Vec3i place = ChunkOf(cell);
  Chunk* chunk = FindChunk(place);
  if (!chunk || !chunk->cells.Erase(cell)) return;
  chunk->revision = ++lastRevision;
  if (chunk->cells.empty()) {
    chunks_.erase(place);
    // The remembered pointer would otherwise lead to the chunk just erased.
    last_.chunk = nullptr;
  }
}

void TileStore::CompressBounds() {
  bounds_ = TileStore().bounds_;
  for (const auto& [place, chunk] : chunks_) {
    for (const auto& [cell, content] : chunk.cells) GrowBounds(cell);
  }
}

void TileStore::GrowBounds(Vec3i cell) {
  // A width of zero means no cells yet; starting at the cell keeps the origin from being drawn in.
  if (bounds_.size.x == 0) bounds_ = {cell, Vec3i(1)};
  const Vec3i min = glm::min(bounds_.position, cell);
  // The upper end is exclusive: x from 2 with size 1, joined by cell 5, becomes 2 with size 6 - 2
  // = 4.
  bounds_ = {min, glm::max(bounds_.Max(), cell + 1) - min};
}

void ReadAuthored(const AuthoredValue& from, TileStore& to) {
  // Read before the store is cleared, so a picture that cannot be read leaves the old tiles in
  // place.
  const auto picture = ReadAs<Picture>(from);
  to = {};
  from.Blame([&] {
    for (const PictureLayer& layer : picture.layers) picture.Paint(layer, to);
  });
}

FieldKind FieldKindOf(std::type_identity<TileStore> /*store*/) { return KindOfValue<Picture>(); }

std::string WriteAuthored(const TileStore& from) {
  // Judged by the bounds, so erased tiles still count until CompressBounds has run.
  if (from.CellBounds().size.x != 0) {
    throw Error(ErrorKind::NotSupported,
                "a tile store with tiles is written only by painting them");
  }
  return WriteAuthored(Picture{});
}

}  // namespace Engine
