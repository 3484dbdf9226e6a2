/*
 * Checks tilemaps from their cell geometry through painting, events and flags to the pixels drawn.
 * Painted spawns a grid, a renderer and a map from a JSON picture; the tests then edit the map and
 * read it back, or capture a headless screen and look at single pixels. Colours at chosen world
 * points reveal which tile lies on top, so the points depend on the cell size of 0.5 by 1 and on
 * tiles one unit wide.
 */
#include "engine/tilemap/tilemap.h"

#include "engine/render/camera.h"
#include "engine/render/polyline.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "support/drawing.h"
#include "support/sim_build.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class TilemapTest : public Testing::SimBuildTest {
 public:
  /// "r" is red and "b" blue, and each is twice as wide as its cell.
  static Ref<Tilemap> Painted(const std::string& layers) {
    return SpawnAs<Tilemap>(R"({"components": [
      {"type": "Grid", "cellSize": [0.5, 1, 1]}, {"type": "TilemapRenderer"},
      {"type": "Tilemap", "tiles": {
        "legend": {"r": {"type": "Tile", "sprite": "square.svg", "color": "#ff0000"},
                   "b": {"type": "Tile", "sprite": "square.svg", "color": "#0000ff"}},
        "layers": )" + layers +
                            "}}]}");
  }

  /// On a screen that shows the world from (-5, -5) to (5, 5).
  static Color32 PixelAt(Testing::HeadlessScreen& screen, Vec2 world) {
    // Ten world units cover 100 pixels, so the world point (0, 0.5) is pixel (50, 55).
    const Vec2i pixel = (world + 5.0F) * 10.0F;
    return screen.Capture().At(pixel.x, pixel.y);
  }
};

TEST_F(TilemapTest, GridsLayCellsOutAndFindThemAgain) {
  using enum CellLayout;
  // The expected corner of cell (3, 2, 1) in each layout. With a gap of 1, x is 3 * (2 + 1) = 9.
  // The plain isometric one has x = (3 - 2) * 0.64 / 2 = 0.32 and y = (3 + 2) * 0.37 / 2 = 0.925.
  // In the last one, the layer lifts y from 2.5 to 3.5.
  const std::vector<std::pair<GridGeometry, Vec3>> cornersOf321 = {
      {{{2, 1, 1}, {}, Rectangle}, {6, 2, 1}},
      {{{2, 1, 1}, {1, 1, 0}, Rectangle}, {9, 4, 1}},
      {{{2, 1, 1}, {}, Rectangle, CellSwizzle::YZX}, {2, 1, 6}},
      {{{0.64F, 0.37F, 1}, {}, Isometric}, {0.32F, 0.925F, 1}},
      {{{2, 1, 2}, {}, IsometricZAsY}, {1, 3.5F, 2}},
  };
  const auto grid = SpawnAs<Grid>(R"({"position": [7.3, -2.1], "rotation": [0, 180, 300],
                                     "components": [{"type": "Grid"}]})");
  for (const auto& [geometry, corner] : cornersOf321) {
    grid->SetGeometry(geometry);
    EXPECT_THAT(grid->CellToLocal({3, 2, 1}), IsNear(corner));
    for (int i = -40; i < 40; ++i) {
      const Vec3i cell(i, 3 - 2 * i, i % 3);
      // A corner lies exactly on the border between cells, so the rounding error of the turned and
      // shifted grid could tip it into a neighbour. The centre has no such risk.
      EXPECT_EQ(grid->WorldToCell(grid->CellToWorld(cell)), cell);
      EXPECT_EQ(grid->WorldToCell(grid->GetCellCenterWorld(cell)), cell);
    }
  }
}

TEST_F(TilemapTest, APictureIsReadFromItsLastRowUp) {
  const Ref<Tilemap> map = Painted(R"([{"origin": [-1, 5, 2], "rows": ["r.", ".b"]}])");
  // The origin belongs to the last row: "b" is in row y = 5 and "r" one above it, at y = 6. A dot
  // leaves its cell empty, yet the bounds cover the whole 2 by 2 picture.
  EXPECT_EQ(map->GetTileData({-1, 6, 2}).color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(map->GetTileData({0, 5, 2}).color, (Color{0, 0, 1, 1}));
  EXPECT_FALSE(map->HasTile({-1, 5, 2}));
  EXPECT_EQ(map->CellBounds(), (BoundsInt{{-1, 5, 2}, {2, 2, 1}}));
  EXPECT_ERROR(Painted(R"([{"rows": ["x"]}])"), Content, "no tile \"x\"");
  // The second "r" would need x = 2147483648, which does not fit an int.
  EXPECT_ERROR(Painted(R"([{"origin": [2147483647, 0], "rows": ["rr"]}])"), Content, "too far");
}

TEST_F(TilemapTest, ChangesAreAnnouncedAndBoundsShrinkOnlyWhenAsked) {
  const Ref<Tilemap> map = Painted(R"([{"rows": ["rb"]}])");
  std::vector<std::pair<int, bool>> heard;
  Tilemap::TileChanged().Add([&](Tilemap& /*map*/, const std::vector<PlacedTile>& changes) {
    for (const auto& [cell, tile] : changes) heard.emplace_back(cell.x, tile != nullptr);
  });
  map->SetTile({40, 0, 0}, map->GetTile({}));
  // Setting the tile that is already there announces nothing, so `heard` has a single (40, true).
  map->SetTile({40, 0, 0}, map->GetTile({}));
  map->SetTile({40, 0, 0}, nullptr);
  // The erased cell still counts: the bounds run from 0 to 40 until CompressBounds takes them back
  // to the two painted cells.
  EXPECT_EQ(map->CellBounds().size.x, 41);
  map->CompressBounds();
  EXPECT_EQ(map->CellBounds().size.x, 2);
  map->ClearAllTiles();
  using testing::Pair;
  EXPECT_THAT(heard, ElementsAre(Pair(40, true), Pair(40, false), Pair(0, false), Pair(1, false)));
  EXPECT_TRUE(map->IsEmpty());
}

TEST_F(TilemapTest, FlagsLockTheLookOfACell) {
  const Ref<Tilemap> map = Painted(R"([{"rows": ["r"]}])");
  map->SetTileColor({}, Color::White());
  EXPECT_NE(map->GetTileData({}).color, Color::White());
  // The flags are replaced, not added to. This drops the lock that made the first colour change a
  // no-op, and the transform is locked in its place.
  map->SetTileFlags({}, TileFlags::LockTransform);
  map->SetTileColor({}, Color::White());
  map->SetTileTransform({}, {.angle = 90});
  EXPECT_EQ(map->GetTileData({}).color, Color::White());
  EXPECT_EQ(map->GetTileData({}).transform, TileTransform());
}

TEST_F(TilemapTest, TilesOverlapInTheSortOrderAcrossChunksAndFollowEdits) {
  Testing::HeadlessScreen screen({100, 100});
  Spawn(R"({"components": [{"type": "Camera"}]})");
  const Ref<Tilemap> map = Painted(R"([{"origin": [-1, 0], "rows": ["rb"]}])");
  TilemapRenderer& renderer = *map->Owner().GetComponent<TilemapRenderer>();
  for (const TilemapMode mode : {TilemapMode::Individual, TilemapMode::Chunk}) {
    renderer.mode = mode;
    renderer.sortOrder = TileSortOrder::BottomLeft;
    // Red spans x from -0.75 to 0.25 and blue from -0.25 to 0.75, so both cover x = 0 and the sort
    // order decides. Their cells, -1 and 0, lie on either side of a chunk border.
    EXPECT_THAT(PixelAt(screen, {0, 0.5F}), IsColor("#0000ff"));
    renderer.sortOrder = TileSortOrder::TopRight;
    EXPECT_THAT(PixelAt(screen, {0, 0.5F}), IsColor("#ff0000"));
  }
  map->SetTile({-1, 0, 0}, nullptr);
  // The blue tile now also stands at x 3 to 3.5, y 3 to 4. The renderer is still in chunk mode, so
  // the edits must reach what it draws for whole chunks. The map's tint halves blue to 0x80.
  map->SetTile({6, 3, 0}, map->GetTile({}));
  map->color = {1, 1, 0.5F, 1};
  EXPECT_THAT(PixelAt(screen, {0, 0.5F}), IsColor("#000080"));
  EXPECT_THAT(PixelAt(screen, {3.2F, 3.5F}), IsColor("#000080"));
}

TEST_F(TilemapTest, AClosedPolylineHasFullCornersAndAnEmptyMiddle) {
  Testing::HeadlessScreen screen({100, 100});
  Spawn(R"({"components": [{"type": "Camera"}, {"type": "Polyline", "closed": true,
    "thickness": 1, "color": "#00ff00", "points": [[-2, -2], [2, -2], [2, 2], [-2, 2]]}]})");
  // This point lies 0.3 beyond the ends of both lines that meet here, so only a filled corner
  // covers it. The next point is on the closing line from the last point to the first, and the
  // third is 0.8 away from that line, outside its half thickness of 0.5.
  EXPECT_THAT(PixelAt(screen, {-2.3F, -2.3F}), IsColor("#00ff00"));
  EXPECT_THAT(PixelAt(screen, {-2, 0}), IsColor("#00ff00"));
  EXPECT_THAT(PixelAt(screen, {-1.2F, 0}), IsColor("#000000"));
}

}  // namespace
}  // namespace Engine
