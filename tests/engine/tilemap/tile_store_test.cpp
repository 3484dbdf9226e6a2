/*
 * Checks the chunked storage of tile cells against a plain ordered set and through copies and
 * moves. CellsOf flattens a store in its own enumeration order, and ChunkThenRowOrder gives the
 * set the same order, so that the two can be compared element by element.
 */
#include "engine/tilemap/tile_store.h"

#include <random>
#include <set>
#include <vector>

#include "support/engine_test.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// Every cell, chunk by chunk, as an enumeration gives them.
std::vector<Vec3i> CellsOf(const TileStore& store) {
  std::vector<Vec3i> cells;
  for (const auto& [place, chunk] : store.Chunks()) {
    EXPECT_FALSE(chunk.cells.empty());
    for (const auto& [cell, content] : chunk.cells) {
      // Compares addresses, not values: a look-up must lead to the very entry that the enumeration
      // shows.
      EXPECT_EQ(store.Find(cell), &content);
      cells.push_back(cell);
    }
  }
  return cells;
}

/// Chunks in layer row order, and the cells of each in that order too.
struct ChunkThenRowOrder {
  bool operator()(Vec3i a, Vec3i b) const {
    // A double, so that the division keeps its fraction. Cell -1 then floors to chunk -1, where
    // integer division would round it to chunk 0, together with cell 1.
    constexpr double kSide = TileStore::kChunkSide;
    const auto chunkOf = [](Vec3i cell) {
      return Vec3i(FloorToInt(cell.x / kSide), FloorToInt(cell.y / kSide), cell.z);
    };
    const LayerRowOrder order;
    return order(chunkOf(a), chunkOf(b)) || (chunkOf(a) == chunkOf(b) && order(a, b));
  }
};

TEST(TileStoreTest, CellsComeInLayerRowOrderThroughEditsAndErasures) {
  // Across chunk borders, below zero, and on two layers; erased in an order that moves cells about.
  TileStore store;
  std::set<Vec3i, ChunkThenRowOrder> expected;
  // A fixed seed makes each run repeat the same edits.
  std::mt19937 chance(3);
  for (int i = 0; i < 3000; ++i) {
    // The cast comes before the subtraction because the generator's numbers are unsigned and would
    // wrap below zero. Cells span -50 to 49 by -35 to 34.
    const Vec3i cell(static_cast<int>(chance() % 100) - 50, static_cast<int>(chance() % 70) - 35,
                     static_cast<int>(chance() % 2));
    if (chance() % 3 == 0) {
      store.Erase(cell);
      expected.erase(cell);
    } else {
      // The colour carries the cell's x, which shows later whether contents stayed with their
      // cells as others were erased.
      store.Edit(cell).data.color = Color(static_cast<float>(cell.x), 0, 0, 1);
      expected.insert(cell);
    }
  }
  EXPECT_THAT(CellsOf(store), ElementsAreArray(expected.begin(), expected.end()));
  for (const Vec3i& cell : expected) EXPECT_EQ(store.Find(cell)->data.color.r, cell.x);

  for (const Vec3i& cell : expected) store.Erase(cell);
  // A chunk goes away with its last cell.
  EXPECT_TRUE(store.Chunks().empty());
  EXPECT_EQ(store.Find({-1, -1, 0}), nullptr);
}

TEST(TileStoreTest, CopiesAndMovesFindTheirOwnCells) {
  TileStore store;
  store.Edit({-33, 5, 0}).data.color = Color::White();
  ASSERT_NE(store.Find({-33, 5, 0}), nullptr);

  TileStore copy = store;
  copy.Edit({-33, 5, 0}).data.color = Color::Black();
  EXPECT_EQ(store.Find({-33, 5, 0})->data.color, Color::White());

  TileStore moved = std::move(copy);
  EXPECT_EQ(moved.Find({-33, 5, 0})->data.color, Color::Black());
  // A store that was moved from must be empty and still usable: the next edit makes a cell in it
  // without touching the new owner.
  EXPECT_EQ(copy.Find({-33, 5, 0}), nullptr);  // NOLINT(bugprone-use-after-move)
  copy.Edit({-33, 6, 0});
  EXPECT_THAT(CellsOf(copy), ElementsAre(Vec3i(-33, 6, 0)));
  EXPECT_THAT(CellsOf(moved), ElementsAre(Vec3i(-33, 5, 0)));

  // The target still holds a white tile in this cell, so finding black proves that the old
  // contents were replaced.
  store = std::move(moved);
  EXPECT_EQ(store.Find({-33, 5, 0})->data.color, Color::Black());
  store.Erase({-33, 5, 0});
  EXPECT_EQ(store.Find({-33, 5, 0}), nullptr);
  store.Edit({-33, 5, 0});
  EXPECT_THAT(CellsOf(store), ElementsAre(Vec3i(-33, 5, 0)));
}

}  // namespace
}  // namespace Engine
