/*
 * Checks how ground cells become rectangles of a finer raster, how water cells are cut out of
 * them, and which mesh the ground then shows. A ground cell (x, y) covers a block of 4 by 4 raster
 * squares from column 2(x - y) and row 2(x + y), so neighbours overlap. Two tests compare the real
 * code with slow, plain versions written here; the others spawn scene objects from JSON and look
 * at their components.
 */
#include <map>
#include <random>
#include <set>

#include "engine/tilemap/tilemap_renderer.h"
#include "support/engine_test.h"
#include "terrain/ground_lattice.h"
#include "terrain/sbs_world_ground_zones.h"
#include "terrain/sbs_world_zone.h"

namespace Zelt::SimBuildSystemV2 {

// GoogleTest finds PrintTo through the namespace of the argument's type, which would not reach
// into the unnamed namespace below.
void PrintTo(const RectInt& rect, std::ostream* out) {
  *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

namespace {

using namespace Engine;
using Rects = std::vector<RectInt>;
using GroundTest = Testing::EngineTest;

TEST_F(GroundTest, ARectangleOfCellsBecomesOneRectangleARow) {
  // Cell (0, 0) covers columns 0 to 3 of rows 0 to 3, and cell (1, 0) columns 2 to 5 of rows 2 to
  // 5. Rows 2 and 3 hold both, hence one rectangle 6 wide.
  EXPECT_EQ(
      SBSWorldGroundZones::RasterizeGroundRect({0, 0, 2, 1}),
      (Rects{{0, 0, 4, 1}, {0, 1, 4, 1}, {0, 2, 6, 1}, {0, 3, 6, 1}, {2, 4, 4, 1}, {2, 5, 4, 1}}));
  EXPECT_EQ(SBSWorldGroundZones::RasterizeGroundRect({3, 3, 0, 5}), Rects());

  for (const RectInt area : Rects{{0, 0, 1, 1}, {-3, 2, 1, 5}, {-7, -4, 6, 3}, {5, -9, 4, 8}}) {
    std::map<int, std::set<int>> covered;
    for (int i = 0; i < area.width * area.height; ++i) {
      const int x = area.x + i % area.width;
      const int y = area.y + i / area.width;
      // Marks the 16 squares of the cell: j / 4 is the row in the block and j % 4 the column. The
      // sets swallow the squares that neighbours share.
      for (int j = 0; j < 16; ++j) covered[2 * (x + y) + j / 4].insert(2 * (x - y) + j % 4);
    }
    Rects rows;
    for (const auto& [row, columns] : covered) {
      // The first column and the count describe the whole row, because a rectangle of cells leaves
      // no gaps in it.
      rows.push_back({*columns.begin(), row, static_cast<int>(columns.size()), 1});
    }
    EXPECT_EQ(SBSWorldGroundZones::RasterizeGroundRect(area), rows);
  }
}

/// Walks the whole list for each hole.
Rects CutPlainly(Rects rects, const std::vector<Vec2i>& cells) {
  for (const Vec2i& cell : cells) {
    const int left = 2 * (cell.x - cell.y);
    const int bottom = 2 * (cell.x + cell.y);
    // Runs backwards, so that erasing an entry and appending its pieces moves none of those still
    // to come. The pieces lie outside this hole and need no second look.
    for (auto i = std::ssize(rects) - 1; i >= 0; --i) {
      const auto [x, y, width, height] = rects[i];
      const int from = std::max(x, left);
      const int across = std::min(x + width, left + 4) - from;
      if (across <= 0 || y >= bottom + 4 || y + height <= bottom) continue;
      rects.erase(rects.begin() + i);
      // The order left, right, below, above is part of the result that the test compares. The left
      // and right pieces keep the full height; the other two are only as wide as the overlap.
      if (x < left) rects.push_back({x, y, left - x, height});
      if (left + 4 < x + width) rects.push_back({left + 4, y, x + width - left - 4, height});
      if (y < bottom) rects.push_back({from, y, across, bottom - y});
      if (bottom + 4 < y + height) {
        rects.push_back({from, bottom + 4, across, y + height - bottom - 4});
      }
    }
  }
  return rects;
}

TEST_F(GroundTest, HolesLeaveTheSameRectanglesInTheSameOrderAsAPlainWalk) {
  // The hole takes columns and rows 0 to 3 out of the square. The second cell must cut nothing,
  // although x - y no longer fits 32 bits there.
  EXPECT_EQ(GroundLattice::CutOutCells(Rects{{-10, -10, 20, 20}},
                                       std::vector<Vec2i>{{0, 0}, {INT32_MAX, INT32_MIN}}),
            (Rects{{-10, -10, 10, 20}, {4, -10, 6, 20}, {0, -10, 4, 10}, {0, 4, 4, 6}}));

  // A fixed seed gives the same cells and rectangles on each run. The cells lie between -12 and 11
  // and may repeat.
  std::mt19937 chance(7);
  std::vector<Vec2i> cells(150);
  for (Vec2i& cell : cells) cell = Vec2i(chance() % 24, chance() % 24) - 12;
  // Rectangles that overlap each other, tall and wide.
  Rects heap(60);
  for (RectInt& rect : heap) {
    rect = {static_cast<int>(chance() % 90) - 45, static_cast<int>(chance() % 90) - 45,
            static_cast<int>(chance() % 40) + 1, static_cast<int>(chance() % 40) + 1};
  }
  for (const Rects& ground : {GroundLattice::Rasterize({-9, -10, 20, 18}),
                              Rects{{-31, -33, 40, 61}, {9, -7, 25, 18}, {0, 1, 13, 2}}, heap}) {
    EXPECT_EQ(GroundLattice::CutOutCells(ground, cells), CutPlainly(ground, cells));
  }
}

TEST_F(GroundTest, ShowsTheBakedMeshUnlessThereIsWater) {
  const Ref<SceneObject> object = Spawn(R"({"components": [{"type": "MeshFilter"},
      {"type": "SBSWorldGroundZones", "GroundMeshFilter": ".", "BakedMesh": {},
       "BakedRects": [[0, 0, 6, 4]], "RasterOrigin": [10, 0], "RasterStep": [1, 0.5],
       "GrassColor": "#00ff00", "PlayableZones": [[5, 5, -2, 1]]}]})");
  const auto ground = object->GetComponent<SBSWorldGroundZones>();
  const std::shared_ptr<Mesh>& shown = ground->GroundMeshFilter->mesh;

  ground->SetWaterCells({{0, 0}});
  EXPECT_FALSE(shown);
  Step();
  EXPECT_EQ(shown->name, "World1_GroundMesh(runtime)");
  // The hole at (0, 0) leaves columns 4 and 5 of the baked rectangle: x from 10 + 4 to 10 + 6, and
  // y up to 4 * 0.5.
  EXPECT_EQ(shown->LocalBounds(), (Bounds{{14, 0, 0}, {16, 2, 0}})) << "in world space";
  EXPECT_EQ(shown->Vertices().at(1), (Vertex{{16, 0, 0}, {0.5, 0.5}, {0, 1, 0, 1}}));
  EXPECT_THAT(shown->subMeshes.at(0), testing::ElementsAre(0, 2, 1, 0, 3, 2));

  object->SetParent(Spawn(R"({"position": [4, 1]})"));
  ground->RebuildNow();
  // The parent moves the object by (4, 1), so the vertices move the other way, 14 - 4 and 0 - 1,
  // and the ground stays in place in the world.
  EXPECT_EQ(shown->LocalBounds().min, Vec3(10, -1, 0));

  ground->SetWaterCells({});
  Step();
  EXPECT_EQ(shown, ground->BakedMesh);
  // A width of -2 from 5 reaches back over columns 3 and 4; column 5 itself is outside.
  EXPECT_TRUE(ground->InAnyZone(3, 5));
  EXPECT_FALSE(ground->InAnyZone(5, 5));
}

TEST_F(GroundTest, AZoneIsHiddenAndTakesItsIdFromItsName) {
  const Ref<SceneObject> object = Spawn(R"({"name": " 12 ", "components": [
      {"type": "Tilemap"}, {"type": "TilemapRenderer"}, {"type": "SBSWorldZoneTilemap"}]})");
  const auto zone = object->GetComponent<SBSWorldZoneTilemap>();
  EXPECT_FALSE(object->GetComponent<TilemapRenderer>()->Enabled());
  // The number is read from the name despite the spaces around it. A name that is not a plain
  // number gives 0, and a ZoneId that is set goes before the name.
  EXPECT_EQ(zone->EffectiveZoneId(), 12);
  object->name = "zone12";
  EXPECT_EQ(zone->EffectiveZoneId(), 0);
  zone->ZoneId = 3;
  EXPECT_EQ(zone->EffectiveZoneId(), 3);
}

}  // namespace
}  // namespace Zelt::SimBuildSystemV2
