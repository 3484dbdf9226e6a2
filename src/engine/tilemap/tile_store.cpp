#include "engine/tilemap/tile_store.h"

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

std::uint64_t lastRevision = 0;

Vec3i ChunkOf(Vec3i cell) {
  constexpr double kSide = TileStore::kChunkSide;
  return {FloorToInt(cell.x / kSide), FloorToInt(cell.y / kSide), cell.z};
}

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
    fields.Add("rows", &PictureLayer::rows);
  }
};

struct Picture {
  std::map<std::string, std::shared_ptr<TileBase>> legend;
  std::vector<PictureLayer> layers;

  static void Describe(Fields<Picture>& fields) {
    fields.Add("legend", &Picture::legend);
    fields.Add("layers", &Picture::layers);
  }

  const std::shared_ptr<TileBase>& TileOf(char key) const {
    const auto entry = legend.find({key});
    if (entry == legend.end() || !entry->second) {
      throw Error(ErrorKind::Content, Format("the legend has no tile \"{0}\"", std::string{key}));
    }
    return entry->second;
  }

  void Paint(const PictureLayer& layer, TileStore& store) const {
    CheckReach(layer.origin);
    Vec3i cell = layer.origin;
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

const TileStore::Cell* TileStore::Find(Vec3i cell) const {
  const auto chunk = chunks_.find(ChunkOf(cell));
  if (chunk == chunks_.end()) return nullptr;
  const auto found = chunk->second.cells.find(cell);
  return found == chunk->second.cells.end() ? nullptr : &found->second;
}

TileStore::Cell& TileStore::Edit(Vec3i cell) {
  CheckReach(cell);
  GrowBounds(cell);
  Chunk& chunk = chunks_[ChunkOf(cell)];
  chunk.revision = ++lastRevision;
  return chunk.cells[cell];
}

void TileStore::Erase(Vec3i cell) {
  const auto chunk = chunks_.find(ChunkOf(cell));
  if (chunk == chunks_.end() || chunk->second.cells.erase(cell) == 0) return;
  chunk->second.revision = ++lastRevision;
  if (chunk->second.cells.empty()) chunks_.erase(chunk);
}

void TileStore::CompressBounds() {
  bounds_ = TileStore().bounds_;
  for (const auto& [place, chunk] : chunks_) {
    for (const auto& [cell, content] : chunk.cells) GrowBounds(cell);
  }
}

void TileStore::GrowBounds(Vec3i cell) {
  if (bounds_.size.x == 0) bounds_ = {cell, Vec3i(1)};
  const Vec3i min = glm::min(bounds_.position, cell);
  bounds_ = {min, glm::max(bounds_.Max(), cell + 1) - min};
}

void ReadAuthored(const AuthoredValue& from, TileStore& to) {
  const auto picture = ReadAs<Picture>(from);
  to = {};
  from.Blame([&] {
    for (const PictureLayer& layer : picture.layers) picture.Paint(layer, to);
  });
}

}  // namespace Engine
