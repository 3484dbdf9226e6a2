/*
 * Checks the grid side of the building system: cell masks, the ring walk, cell space adapters,
 * placeable grids, tile resources and the walls raised round a floor. Many tests spawn scene
 * objects from JSON, where "." names a component on the same object, then initialise or build them
 * and compare cells, world positions and sorting orders. Tests that destroy objects call Step
 * before they look at what is left. The wall tests share one helper that lays a floor and builds
 * it.
 */
#include <climits>

#include "engine/content/asset_source.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/sbs_deco_tile.h"
#include "simbuild/sbs_house_grid_builder.h"
#include "simbuild/sbs_tiles.h"
#include "simbuild/sbs_util.h"
#include "support/sim_build.h"

namespace Zelt::SimBuildSystemV2 {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Cells = std::vector<Vec2i>;

using GridsTest = Testing::SimBuildTest;

TEST_F(GridsTest, AMaskIsWrittenAsAlternatingRuns) {
  // Runs are written as value:count, row by row from the lowest row of the bounding box, and do
  // not stop at a row's end. The second case has the box x 2 to 4, y 3 to 4: its rows read 1 0 1
  // and 1 0 0, so (4, 3) and (2, 4) share the run 1:2. No cells give a default mask, not the full
  // rectangle.
  const std::vector<std::pair<CellSet, SBSCellMask>> cases = {
      {{}, {}},
      {{{2, 3}, {4, 3}, {2, 4}}, {2, 3, 3, 2, "1:1,0:1,1:2,0:2"}},
      {{{0, -1}, {-1, 0}, {0, 0}}, {-1, -1, 2, 2, "0:1,1:3"}},
      {SBSCellMask::FullRect({4, 3}).ToCells(), {0, 0, 4, 3, "1:12"}},
  };
  for (const auto& [cells, expected] : cases) {
    const SBSCellMask mask = SBSCellMask::FromCellsOrFullRect(cells, {4, 3});
    EXPECT_TRUE(mask.SameAs(&expected)) << mask.Rle;
    EXPECT_EQ(mask.ToCells(), cells);
    EXPECT_EQ(mask.IsFullRect({4, 3}), cells.size() == 12);
    for (const Vec2i cell : SBSUtil::TraverseGridByDistance(0, 0, 5)) {
      EXPECT_EQ(mask.Contains(cell.x, cell.y), cells.contains(cell));
    }
  }
}

TEST_F(GridsTest, AMaskSkipsMalformedRunsAndSurvivesHugeOnes) {
  // The first five entries, one of them blank, add nothing. Then the entry with the leading space
  // passes over three cells as empty and 1x:2 fills two, which puts the filled cells at x 3 and 4.
  const SBSCellMask odd{0, 0, 9, 1, "1:0,1:-2,:5,15,, 1:3,1x:2"};
  EXPECT_EQ(odd.ToCells(), (CellSet{{3, 0}, {4, 0}}));
  EXPECT_FALSE(odd.Contains(5, 0));

  // The rectangle has four cells and the first is empty, so ToCells stops at three. The filled
  // runs add up to more than an int holds, and CellCount stays at INT_MAX.
  const SBSCellMask huge{0, 0, 2, 2, "0:1,1:2147483647,1:2147483647"};
  EXPECT_EQ(huge.CellCount(), INT_MAX);
  EXPECT_THAT(huge.ToCells(), SizeIs(3));
  EXPECT_TRUE(huge.Contains(1, 1));
  EXPECT_ERROR(SBSCellMask::FullRect({65536, 65536}), OutOfRange, "too many");
  EXPECT_ERROR(SBSCellMask::FromCells({{INT_MIN, 0}, {INT_MAX, 0}}), OutOfRange, "too many");
}

TEST_F(GridsTest, RingsAreWalkedFromTheirLowerLeftCorners) {
  const auto walk = [](int range) {
    Cells cells;
    for (const Vec2i cell : SBSUtil::TraverseGridByDistance(5, 5, range)) cells.push_back(cell - 5);
    return cells;
  };
  EXPECT_EQ(walk(0), (Cells{{0, 0}}));
  // After the centre, the ring runs right along its bottom row, up the right side, left along the
  // top and down the left side.
  EXPECT_EQ(walk(1),
            (Cells{{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}));
  const Cells wide = walk(3);
  EXPECT_THAT(wide, SizeIs(49));
  EXPECT_THAT(CellSet(wide.begin(), wide.end()), SizeIs(49));
}

TEST_F(GridsTest, ACellSpaceAdapterLivesAsLongAsItsTilemap) {
  const std::string json = R"({"components": [{"type": "Grid"}, {"type": "Tilemap"}]})";
  const auto first = SpawnAs<Tilemap>(json);
  const std::weak_ptr<ISBSCellSpace> adapter = SBSCellSpaceExt::AsCellSpace(first);
  EXPECT_EQ(SBSTilemapCellSpace::Of(first), adapter.lock());
  EXPECT_EQ(SBSGridCellSpace::Of(first->LayoutGrid())->cellBounds().size, Vec3i(0, 0, 1));

  first->Owner().Destroy();
  Step();
  // The component is still referenced, yet once destroyed it has no adapter. The old adapter need
  // be gone only after another tilemap has asked for its own, hence the order of the next two
  // lines.
  EXPECT_EQ(SBSTilemapCellSpace::Of(first), nullptr);
  SBSTilemapCellSpace::Of(SpawnAs<Tilemap>(json));
  EXPECT_TRUE(adapter.expired());
}

TEST_F(GridsTest, AGridTakesItsCellSpaceFromAnOldTilemapAndSortsInItsHostsLayer) {
  const auto grid = SpawnAs<SBSGrid>(R"({"name": "floor", "components": [
    {"type": "SBSEntityPart", "StackLayer": 2}, {"type": "Grid", "cellSize": [2, 2, 1]},
    {"type": "SBSGrid", "TmEdit": "edit", "TmDeco": "deco", "GridDir": 2, "GridSize": [3, 2]}],
    "children": [
      {"name": "edit", "position": [10, 0], "components": [
        {"type": "Tilemap"}, {"type": "TilemapRenderer"}, {"type": "PolygonCollider2D"}]},
      {"name": "deco", "components": [{"type": "Tilemap"}, {"type": "TilemapRenderer"}]}]})");
  EXPECT_ERROR(grid->GetEntityRootByBaseLine(0), InvalidOperation, "floor");
  grid->RuntimeInit();

  // The cell space comes from the child at (10, 0), with cells 2 units wide: cell (1, 1) starts at
  // 10 + 2 = 12 and 2. The point (9, 5) lies half a cell left of that origin, and rounding down
  // gives -1, not 0.
  EXPECT_EQ(grid->CellToWorld({1, 1, 0}), Vec3(12, 2, 0));
  EXPECT_EQ(grid->WorldToCell({9, 5, 0}), Vec3i(-1, 2, 0));
  EXPECT_THAT(grid->BuildPlaceableCells(), SizeIs(6));
  // Direction 2 turns the 3 by 2 rectangle to 2 by 3 about its first cell, so x runs from -1 to 0.
  EXPECT_EQ(grid->SortingGrid->OffsetX(), -1);
  EXPECT_FALSE(Below<Renderer>(*grid, "edit").Enabled());
  EXPECT_FALSE(Below<Collider2D>(*grid, "edit").Enabled());
  EXPECT_EQ(grid->TmrDeco()->sortingOrder, 500);

  // Baselines 3, 2 and 1 are asked for once each, so no check reads a root that an earlier line
  // requested under another plane type or FlatRoot value. A flat root has no SortingGroup.
  const auto groupOf = [&](int baseline) {
    return grid->GetEntityRootByBaseLine(baseline)->Owner().GetComponent<SortingGroup>();
  };
  EXPECT_EQ(groupOf(3)->sortingOrder, 505);
  grid->PlaneType = SBSGridPlaneType::VerticalSE;
  EXPECT_EQ(groupOf(2)->sortingOrder, 508);
  grid->FlatRoot = true;
  EXPECT_FALSE(groupOf(1));
  EXPECT_ERROR(groupOf(4), OutOfRange, "floor: there is no baseline 4");
  EXPECT_ERROR(grid->RuntimeInit(), InvalidOperation, "floor already initialized");
}

TEST_F(GridsTest, ClearingAGridKeepsWhatIsBuiltIn) {
  const auto grid = SpawnAs<SBSGrid>(R"({"components": [{"type": "SBSGrid", "TmDeco": "."},
    {"type": "Tilemap"}]})");
  grid->RuntimeInit();
  grid->TmDeco->SetTile({}, std::make_shared<SBSDecoTile>());
  SceneObject& root = grid->GetEntityRootByBaseLine(0)->Owner();
  Spawn(R"({"components": [{"type": "SBSEntity"}]})", root);
  // Of the three objects under the root only the one with a BuiltinEntityType stays; a plain
  // entity and an object with no entity both go.
  const auto wall =
      Spawn(R"({"components": [{"type": "SBSEntity", "BuiltinEntityType": "Wall"}]})", root);
  Spawn("{}", root);
  grid->ClearAll();
  Step();
  EXPECT_THAT(root.Children(), ElementsAre(wall));
  EXPECT_TRUE(grid->TmDeco->IsEmpty());
  EXPECT_EQ(SBSRuntimeGridId::RootFloorId.ToString(), "Entity_-1_G1_0_pHorizontal");
}

TEST_F(GridsTest, AGridRefusesASortingGroupOfItsOwn) {
  const auto grid = SpawnAs<SBSGrid>(
      R"({"name": "g", "components": [{"type": "SBSGrid"}, {"type": "SortingGroup"}]})");
  EXPECT_ERROR(grid->RuntimeInit(), InvalidOperation, "SbsGrid g  SortingGroup already exists!");
}

TEST_F(GridsTest, TheSettingsAnswerTheFirstColourOfAName) {
  EXPECT_EQ(SBSGlobalSettingV2::GetColor("a"), Color{});
  settings.ColorPalette = std::make_shared<Quarn::Components::ColorPalette>();
  settings.ColorPalette->ColorList = {{"a", Color::White()}, {"a", Color::Black()}};
  EXPECT_EQ(SBSGlobalSettingV2::GetColor("a"), Color::White());
  EXPECT_EQ(SBSGlobalSettingV2::GetColor("A"), Color{});
}

TEST_F(GridsTest, ATileAndItsSubTileKnowEachOtherAndAreFreed) {
  using namespace SimBuildSystem;
  WriteResource("big.json", R"({"type": "SBSTile", "SubTile": "sub", "GridSprite": "square.svg"})");
  WriteResource("sub.json", R"({"type": "SBSSubTile", "Master": "big"})");
  // The two resources name each other. The way back to the master is a weak pointer, so the pair
  // is no ownership cycle and the sub tile goes with its master below.
  auto sub = BuiltInResources().Load<SBSSubTile>("sub");
  auto master = BuiltInResources().Load<SBSTile>("big");
  EXPECT_EQ(master->SubTile, sub);
  EXPECT_EQ(sub->Master.lock(), master);

  const auto map = SpawnAs<Tilemap>(R"({"components": [{"type": "Tilemap"}]})");
  EXPECT_FALSE(master->GetTileData({}, *map).sprite);
  master->ShowAlways = true;
  EXPECT_TRUE(master->GetTileData({}, *map).sprite);

  const std::weak_ptr<SBSSubTile> watched = std::exchange(sub, nullptr);
  master = nullptr;
  EXPECT_TRUE(watched.expired());
}

class WallsTest : public Testing::SimBuildTest {
 public:
  using TurnType = SBSHouseGridBuilder::TurnType;

  // The rows are pasted into the JSON as quoted strings, the top row of the floor first; # is a
  // floor cell and . an empty one.
  static Ref<SBSHouseGridBuilder> Built(const std::string& rows) {
    const auto builder = SpawnAs<SBSHouseGridBuilder>(R"({"components": [
      {"type": "SBSHouseGridBuilder", "GridBaseFloor": ".", "TmBaseFloor": "."},
      {"type": "Grid", "cellSize": [0.64, 0.3695, 1], "cellLayout": "Isometric"},
      {"type": "Tilemap", "tiles": {"legend": {"#": {"type": "Tile"}}, "layers": [{"rows": [)" +
                                                      rows + "]}]}}]}");
    builder->Build();
    return builder;
  }

  static std::vector<TurnType> Corners(const SBSHouseGridBuilder& builder) {
    std::vector<TurnType> types;
    types.reserve(builder.BoundaryTPs.size());
    for (const auto& point : builder.BoundaryTPs) types.push_back(point.Type);
    return types;
  }
};

TEST_F(WallsTest, AnLShapedFloorGetsFourUprightWallsThatJoin) {
  const auto builder = Built(R"("##..", "##..", "####", "####")");
  EXPECT_EQ(builder->TurningPointCells, (Cells{{0, 3}, {1, 3}, {2, 1}, {3, 1}, {3, 0}}));
  EXPECT_THAT(builder->TurningPointIndices, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(builder->WallWidths, ElementsAre(2, 2, 2, 2));
  EXPECT_THAT(builder->WallIsLeftSlope, ElementsAre(true, false, true, false));

  // These are corner points of the floor, not cells: wall i runs from feet[i] to feet[i + 1], for
  // example from (0, 4) to (2, 4), two cells wide. Walls along x are the left slopes.
  const Cells feet = {{0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}};
  for (int i = 0; i < 4; ++i) {
    const Grid& wall = *builder->WallGrids[i];
    const bool northEast = SBSUtil::IsVerticalGridNe(*SBSGridCellSpace::Of(builder->WallGrids[i]));
    const Vec3 start = builder->GridBaseFloor->CellToWorld({feet[i], 0});
    EXPECT_EQ(northEast, builder->WallIsLeftSlope[i]);
    EXPECT_THAT(wall.CellToWorld({}), IsNear(start));
    EXPECT_THAT(wall.CellToWorld({0, 1, 0}), IsNear(start + Vec3(0, 0.3695F, 0)));
    // A north-east wall counts its cells the other way, so its far end is at -2 instead of 2. That
    // end must meet the start of the next wall.
    EXPECT_THAT(wall.CellToWorld({northEast ? -2 : 2, 0, 0}),
                IsNear(builder->GridBaseFloor->CellToWorld({feet[i + 1], 0})));
  }
}

TEST_F(WallsTest, TheBoundaryWalkComesRoundOrEndsInADeadEnd) {
  using enum TurnType;
  const auto square = Built(R"("###", "###", "###")");
  EXPECT_EQ(square->BoundaryChain,
            (Cells{{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}}));
  EXPECT_THAT(Corners(*square), ElementsAre(ConvexLeft, ConvexTop, ConvexRight, ConvexBottom));
  // A corner point is the outer vertex, not the cell: the top corner cell (2, 2) has it at (3, 3).
  EXPECT_THAT(square->BoundaryTPs[1].WorldPoint,
              IsNear(square->GridBaseFloor->CellToWorld({3, 3, 0})));

  // The walk enters (3, 1), whose only neighbour along a side it has already visited, and stops
  // there. As the chain never gets back to its start, the right, bottom and left corners are not
  // listed.
  const auto spur = Built(R"("###.", "####", "###.")");
  EXPECT_EQ(spur->BoundaryChain, (Cells{{0, 2}, {1, 2}, {2, 2}, {2, 1}, {3, 1}}));
  EXPECT_THAT(Corners(*spur), ElementsAre(ConvexTop, ConcaveTop));
  EXPECT_THAT(spur->HullWorldPoints, SizeIs(7)) << "the single last cell closes nothing";
}

TEST_F(WallsTest, BuildingAgainReplacesTheWalls) {
  const auto builder = Built(R"("###", "###")");
  const SceneObject& root = builder->TrWallRoot->Owner();
  builder->Build();
  Step();
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_THAT(builder->WallWidths, ElementsAre(3, 2));

  builder->TmBaseFloor->ClearAllTiles();
  builder->Build();
  Step();
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_THAT(builder->WallGrids, IsEmpty());
}

}  // namespace
}  // namespace Zelt::SimBuildSystemV2
