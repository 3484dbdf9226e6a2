/*
 * Checks the terrain layers, which merge built-in terrain, overrides and a preview into one id for
 * each cell and draw them as tilemaps and water. The fixture spawns an inactive world with a grid
 * and a data tilemap; a test picks its mode and tilesets and then activates the world, mostly
 * through Begin. Tiles are named by their corner mask, so a layer can be compared as a string.
 * Water, reflection sources and the demo are settled as frames run, so those tests step before
 * they look.
 */
#include <climits>

#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"
#include "terrain/river/reference_river_reflectable.h"
#include "terrain/river/reference_river_reflection.h"
#include "terrain/river/reference_river_world_bridge.h"
#include "terrain/sbs_terrain_layers.h"

namespace {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr int kWater = 1001;
constexpr int kRoad = 1002;
constexpr int kSand = 1003;

/// Each tile is named by its mask.
std::shared_ptr<SBSTerrainTileset> TilesetOf(int terrainId) {
  // The order of 1 to 3 follows from the id. The black tint is there for the test that expects
  // layers to show their tiles untinted.
  auto tileset = std::make_shared<SBSTerrainTileset>();
  tileset->TerrainId = terrainId;
  tileset->SortingOrder = terrainId - 1000;
  tileset->Marker = std::make_shared<SBSTerrainMarkerTile>();
  tileset->Marker->TerrainId = terrainId;
  for (int mask = 0; auto& tile : tileset->Tiles) {
    const auto tinted = std::make_shared<Tile>();
    tinted->name = std::to_string(mask++);
    tinted->color = Color::Black();
    tile = tinted;
  }
  if (terrainId == kWater) {
    tileset->IsWater = true;
    tileset->DynamicWater = std::make_shared<SBSDynamicWaterSetting>();
    tileset->DynamicWater->BaseMaterial = Material::Default();
    // One texture serves as both sheets, so that they agree in size.
    tileset->DynamicWater->TerrainSheet = tileset->DynamicWater->TerrainDataSheet =
        Texture::White();
  }
  return tileset;
}

/// The world starts inactive, so that a test can choose the mode first.
class TerrainTest : public Testing::EngineTest {
 public:
  // The spawned world already exists here, but it is inactive, so the tilesets are in place before
  // the terrain first runs.
  TerrainTest() {
    host.app.sortingLayers = {"Default", "SBS_Entity", "SBSTop"};
    terrain->Tilesets = {TilesetOf(kWater), TilesetOf(kRoad), TilesetOf(kSand)};
  }

  // Activation comes first: the built-in cells then go to a terrain that is running, with the mode
  // the test has set.
  void Begin(const std::vector<SBSTerrainLayers::CellId>& builtin = {}) const {
    world->SetActive(true);
    terrain->SetBuiltinCells(builtin, {0, 0, 8, 8});
  }

  Ref<Tilemap> Layer(int terrainId) const {
    return world->Find("[Tilemap]Terrain_" + std::to_string(terrainId))->GetComponent<Tilemap>();
  }

  /// "x,y:mask" of every tile, row by row.
  static std::string Shown(const Ref<Tilemap>& tilemap) {
    std::string text;
    for (const auto& [cell, tile] : tilemap->AllTiles()) {
      text += (text.empty() ? "" : " ") + std::to_string(cell.x) + "," + std::to_string(cell.y) +
              ":" + tile->name;
    }
    return text;
  }

  // Usable only once the terrain has a water display, so after activation with a water tileset,
  // and in edit mode after the first terrain.
  ReferenceRiverSurface& Water() const { return *terrain->DynamicWaterDisplay()->Surface; }

  std::vector<Vec2i> WaterCells() const {
    std::vector<Vec2i> cells;
    for (const auto& cell : Water().Cells) cells.emplace_back(cell.X, cell.Y);
    return cells;
  }

  // What a single cell at (0, 0) looks like. Display cell (x, y) takes bit 1 from data cell (x,
  // y), bit 2 from (x + 1, y), bit 4 from (x + 1, y + 1) and bit 8 from (x, y + 1), so four
  // display cells each see it in a different corner.
  static constexpr const char* kLoneCell = "-1,-1:4 0,-1:8 -1,0:2 0,0:1";

  Ref<SceneObject> world = Spawn(R"({"active": false, "components": [
      {"type": "Grid", "cellSize": [2.56, 1.48], "cellLayout": "Isometric"},
      {"type": "SBSTerrainLayers"}],
      "children": [{"name": "Data", "position": [1, 0],
                    "components": [{"type": "Tilemap"}, {"type": "TilemapRenderer"}]}]})");
  Ref<SBSTerrainLayers> terrain = world->GetComponent<SBSTerrainLayers>();
  Ref<Tilemap> data = world->Find("Data")->GetComponent<Tilemap>();
};

TEST_F(TerrainTest, ThePreviewLiesOverTheOverridesAndThoseOverTheBuiltinTerrain) {
  Begin({{{0, 0}, kSand}, {{2, 0}, kRoad}, {{3, 0}, kRoad}, {{4, 0}, -5}});
  terrain->SetOverrides({{{0, 0}, kRoad}, {{1, 0}, kRoad}, {{2, 0}, kSand}});
  // The second list names cells whose overrides the preview hides. It also beats the preview's own
  // cells.
  terrain->SetPreview({{1, 0}, {3, 0}}, kWater, {{0, 0}, {1, 0}});
  std::vector<int> shown;
  std::vector<int> settled;
  for (int x = 0; x < 5; ++x) {
    shown.push_back(terrain->GetTerrainId(x, 0));
    settled.push_back(terrain->GetSettledTerrainId(x, 0));
  }
  // At 0 the hidden override lets the built-in sand through. At 1 override and preview are both
  // hidden and nothing lies below. At 3 the preview covers the road, and the -5 at 4 counts as no
  // terrain.
  EXPECT_THAT(shown, ElementsAre(kSand, 0, kSand, kWater, 0));
  // The settled ids leave the preview out altogether, both what it paints and what it hides.
  EXPECT_THAT(settled, ElementsAre(kRoad, kRoad, kSand, kRoad, 0));

  const CellSequence roads = terrain->EnumerateSettledCells(kRoad);
  // The second pass shows that the sequence can be walked again. Overrides come first and in no
  // fixed order, then the built-in cells that no override covers; 2 is missing because sand lies
  // over its road.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> columns;
    for (const Vec2i& cell : roads) columns.push_back(cell.x);
    EXPECT_THAT(columns, testing::AnyOf(ElementsAre(0, 1, 3), ElementsAre(1, 0, 3)));
  }
}

TEST_F(TerrainTest, BuiltinIdsFollowEveryChangeInsideBesideAndFarFromTheWorld) {
  std::vector<SBSTerrainLayers::CellId> block;
  for (int i = 0; i < 64; ++i) block.push_back({{i % 8, i / 8}, i % 3 == 0 ? kRoad : kSand});
  Begin(block);
  // Compares the lookup by coordinates with the listed cells, over the world of 8 by 8 and a
  // border of two cells around it, and at one place far away.
  const auto expectAsListed = [&](const std::string& after) {
    for (int y = -2; y < 10; ++y) {
      for (int x = -2; x < 10; ++x) {
        const auto listed = terrain->BuiltinCells().find({x, y});
        const int expected = listed == terrain->BuiltinCells().end() ? 0 : listed->second;
        ASSERT_EQ(terrain->GetBuiltinTerrainId(x, y), expected) << after << " at " << x << "," << y;
      }
    }
    ASSERT_EQ(terrain->GetBuiltinTerrainId(5000, -5000),
              terrain->HasBuiltin(5000, -5000) ? kWater : 0)
        << after;
  };
  expectAsListed("the start");
  // Removes, replaces and adds cells within the world, just outside it and far off, as each may be
  // stored in another way.
  const std::vector<SBSTerrainLayers::CellId> changes = {
      {{3, 3}, 0}, {{3, 3}, kWater},        {{8, 2}, kRoad}, {{-1, 9}, kSand},
      {{0, 0}, 0}, {{5000, -5000}, kWater}, {{4, 4}, 0},     {{5000, -5000}, 0}};
  for (const auto& [cell, terrainId] : changes) {
    terrain->SetBuiltin(cell.x, cell.y, terrainId);
    expectAsListed(std::to_string(cell.x) + "," + std::to_string(cell.y));
  }
  terrain->SetBuiltinCells(block, {0, 0, 8, 8});
  expectAsListed("a new world");

  // Off a world that does not start at the origin, as far out as a cell can be asked for.
  for (auto& [cell, terrainId] : block) cell += Vec2i(1);
  terrain->SetBuiltinCells(block, {1, 1, 8, 8});
  // Taking the world's origin of 1 from INT_MIN does not fit an int, so the lookup must not wrap
  // into the world.
  EXPECT_EQ(terrain->GetBuiltinTerrainId(INT_MIN, INT_MAX), 0);
  EXPECT_EQ(terrain->GetBuiltinTerrainId(INT_MAX, INT_MIN), 0);
  EXPECT_EQ(terrain->GetBuiltinTerrainId(2, 1), kSand);

  // A cell listed again takes its later id, and one of 0 or less removes it.
  terrain->SetBuiltinCells({{{2, 2}, kRoad},
                            {{2, 2}, kSand},
                            {{3, 3}, kWater},
                            {{3, 3}, 0},
                            {{4, 4}, kRoad},
                            {{4, 4}, -1},
                            {{4, 4}, kWater}},
                           {0, 0, 8, 8});
  expectAsListed("a world that lists cells twice");
  EXPECT_THAT(terrain->BuiltinCells(),
              UnorderedElementsAre(std::pair(Vec2i(2, 2), kSand), std::pair(Vec2i(4, 4), kWater)));
}

TEST_F(TerrainTest, SettledCellsMayBeChangedWhileTheyAreEnumerated) {
  Begin({{{0, 0}, kSand}, {{1, 0}, kSand}, {{2, 0}, kSand}});
  // The sequence is made before there is any road. It looks at the terrain only when it is walked,
  // and so finds the overrides set after it.
  const CellSequence roads = terrain->EnumerateSettledCells(kRoad);
  terrain->SetOverrides({{{0, 0}, kRoad}, {{1, 0}, kRoad}, {{2, 0}, kRoad}});
  // Each turn removes the very cell it was given. A walk directly over the container would lose
  // its place here.
  for (const Vec2i& cell : roads) terrain->ClearOverride(cell.x, cell.y);
  EXPECT_THAT(terrain->OverrideCells(), testing::IsEmpty());
}

TEST_F(TerrainTest, EachLayerShowsTheTilesOfItsOwnCorners) {
  Begin({{{0, 0}, kRoad}});
  EXPECT_EQ(Shown(Layer(kRoad)), kLoneCell);
  EXPECT_EQ(Layer(kRoad)->GetTileData({0, 0, 0}).color, Color::White());

  terrain->SetOverride(1, 0, kRoad);
  terrain->SetPreview({{1, 1}}, kSand);
  // Display cell (0, 0) has road at its corners 1 and 2, hence 3; (0, -1) has it at 8 and 4, hence
  // 12.
  EXPECT_EQ(Shown(Layer(kRoad)), "-1,-1:4 0,-1:12 1,-1:8 -1,0:2 0,0:3 1,0:1");
  // The previewed cell (1, 1) gives the pattern of a lone cell, moved by one on both axes.
  EXPECT_EQ(Shown(Layer(kSand)), "0,0:4 1,0:8 0,1:2 1,1:1");

  terrain->ClearPreview();
  terrain->ClearAllOverrides();
  EXPECT_EQ(Shown(Layer(kRoad)), kLoneCell);
  EXPECT_EQ(Shown(Layer(kSand)), "");
}

TEST_F(TerrainTest, ADisplayCellLiesWhereItsFourDataCellsMeet) {
  const Ref<Grid> grid = world->GetComponent<Grid>();
  for (const CellLayout layout : {CellLayout::Isometric, CellLayout::Rectangle}) {
    grid->cellLayout = layout;
    Begin();
    // Display cell (2, 3) mixes data cells (2, 3) to (3, 4). They meet at the corner where (3, 4)
    // begins, so the layers are shifted by half a cell.
    EXPECT_THAT(Layer(kRoad)->GetCellCenterWorld({2, 3, 0}), IsNear(grid->CellToWorld({3, 4, 0})));
    // Positions are still turned into data cells, without that shift.
    EXPECT_EQ(terrain->WorldToCell(grid->GetCellCenterWorld({2, 3, 0})), Vec3i(2, 3, 0));
  }
}

TEST_F(TerrainTest, OnlyTheFirstLandTilesetOfAnIdGetsALayer) {
  // A null entry, an id of 0 and a second tileset for the same road are skipped; water gets a
  // display of its own and no tilemap.
  terrain->Tilesets = {nullptr, TilesetOf(0), TilesetOf(kRoad), TilesetOf(kRoad),
                       TilesetOf(kWater)};
  Begin();
  // A second call must find what is there and add nothing.
  terrain->EnsureLayers();
  std::vector<std::string> names;
  for (const auto& child : world->Children()) names.push_back(child->name);
  EXPECT_THAT(names, ElementsAre("Data", "[Tilemap]Terrain_1002", "[DynamicWater]1001"));
  EXPECT_EQ(terrain->GetTileset(kRoad), terrain->Tilesets[2]);
  EXPECT_TRUE(terrain->IsWaterTerrain(kWater));
  const auto renderer = Layer(kRoad)->Owner().GetComponent<TilemapRenderer>();
  EXPECT_EQ(renderer->sortingLayer.Name(), "SBS_Entity");
  EXPECT_EQ(renderer->sortingOrder, 2);
}

TEST_F(TerrainTest, TheRevisionStaysWhenNothingNeedsRedrawing) {
  Begin({{{0, 0}, kRoad}});
  const int before = terrain->DisplayRevision();
  // Road over built-in road changes no picture. The override is stored all the same, as its count
  // shows below.
  terrain->SetOverride(0, 0, kRoad);
  terrain->ClearPreview();
  // Without a data tilemap there is nothing to read, and the built-in cells stay.
  terrain->RebuildBuiltinFromData();
  EXPECT_EQ(terrain->DisplayRevision(), before);
  EXPECT_EQ(terrain->OverrideCells().size(), 1);
  EXPECT_TRUE(terrain->HasBuiltin(0, 0));
  // Replacing the whole set counts as a change even when its content is the same.
  terrain->SetOverrides({{{0, 0}, kRoad}});
  EXPECT_EQ(terrain->DisplayRevision(), before + 1);
}

TEST_F(TerrainTest, InDataModeItFollowsTheMarkersWhileItIsEnabled) {
  terrain->DataTilemap = data;
  data->SetTile({0, 0, 0}, terrain->GetTileset(kSand)->Marker);
  // Two markers share the cell. The one at the higher z wins, so road shows until it is taken
  // away.
  data->SetTile({0, 0, 1}, terrain->GetTileset(kRoad)->Marker);
  world->SetActive(true);
  EXPECT_EQ(Shown(Layer(kRoad)), kLoneCell);
  // The layer follows the data object at x = 1 and is raised by half the cell height, 1.48 / 2 =
  // 0.74.
  EXPECT_THAT(Layer(kRoad)->GetTransform().LocalPosition(), IsNear(Vec3(1, 0.74, 0)));
  EXPECT_FALSE(data->Owner().GetComponent<TilemapRenderer>()->Enabled());

  data->SetTile({0, 0, 1}, nullptr);
  EXPECT_EQ(Shown(Layer(kRoad)), "");
  terrain->SetBuiltin(5, 5, kWater);
  // The change is written back as a marker, so that the data tilemap remains the source.
  EXPECT_EQ(data->GetTile({5, 5, 0}), terrain->GetTileset(kWater)->Marker);
  Step();
  EXPECT_THAT(WaterCells(), ElementsAre(Vec2i(5, 5)));
  EXPECT_THAT(Water().Origin, IsNear(Vec2(1, 0.74)));

  // A marker on a display layer is no data. The next one is on the data tilemap but comes after
  // the terrain was disabled, so neither may create a cell.
  Layer(kSand)->SetTile({7, 7, 0}, terrain->GetTileset(kSand)->Marker);
  terrain->SetEnabled(false);
  data->SetTile({7, 7, 0}, terrain->GetTileset(kSand)->Marker);
  EXPECT_FALSE(terrain->HasBuiltin(7, 7));
  EXPECT_FALSE(Water().Owner().ActiveSelf());
}

TEST_F(TerrainTest, AnIdWithoutAMarkerLeavesTheDataCellAsItWas) {
  constexpr int kUnknown = 4242;
  terrain->GetTileset(kRoad)->Marker = nullptr;
  terrain->DataTilemap = data;
  for (const int x : {0, 1, 2}) data->SetTile({x, 0, 0}, terrain->GetTileset(kSand)->Marker);
  world->SetActive(true);

  // The id changes in memory, but there is no marker to write, so the sand marker stays and
  // reading the data again brings the sand back. An id of 0 is different: it does clear the data
  // cell.
  terrain->SetBuiltin(0, 0, kRoad);
  terrain->SetBuiltin(1, 0, kUnknown);
  terrain->SetBuiltin(2, 0, 0);
  EXPECT_EQ(terrain->GetBuiltinTerrainId(0, 0), kRoad);
  EXPECT_EQ(terrain->GetBuiltinTerrainId(1, 0), kUnknown);
  terrain->RebuildBuiltinFromData();
  EXPECT_EQ(terrain->GetBuiltinTerrainId(0, 0), kSand);
  EXPECT_EQ(terrain->GetBuiltinTerrainId(1, 0), kSand);
  EXPECT_EQ(terrain->GetBuiltinTerrainId(2, 0), 0);
  EXPECT_EQ(data->GetTile({2, 0, 0}), nullptr);
}

TEST_F(TerrainTest, InAuthoredModeItKeepsItsOwnCellsAndACloneReusesItsDisplay) {
  terrain->UseAuthoredCells = true;
  terrain->AuthoredCells = {{0, 0, kSand}, {0, 0, kRoad}, {4, 4, kSand}};
  Begin({{{9, 9}, kRoad}});
  terrain->SetBuiltin(4, 4, kWater);
  // For a cell listed twice the later entry counts. The road at (9, 9) that Begin passes is
  // ignored, or its tiles would show here too, and so is its rectangle.
  EXPECT_EQ(Shown(Layer(kRoad)), kLoneCell);
  EXPECT_EQ(terrain->AuthoredCells.size(), 3);
  EXPECT_EQ(terrain->GroundRect, RectInt());

  // Damages the display on purpose: the tile is still missing in the clone, which shows that the
  // copied layer is taken over and not drawn again.
  Layer(kRoad)->SetTile({0, 0, 0}, nullptr);
  world = world->Clone();
  terrain = world->GetComponent<SBSTerrainLayers>();
  Step();
  // The data, two land layers and the water. A display that was not recognised would add more.
  EXPECT_EQ(world->ChildCount(), 4);
  EXPECT_EQ(Shown(Layer(kRoad)), "-1,-1:4 0,-1:8 -1,0:2");
  EXPECT_THAT(WaterCells(), ElementsAre(Vec2i(4, 4)));
  // The clone also copied the chunk objects; none may be left beside those the surface counts.
  EXPECT_EQ(Water().Owner().ChildCount(), Water().ChunkCount());
}

TEST_F(TerrainTest, OutsidePlayItWaitsForTerrainAndThenDrawsWater) {
  host.mode = Mode::Edit;
  world->SetActive(true);
  // Only the data object is there: in edit mode, activation alone creates no layers.
  EXPECT_EQ(world->ChildCount(), 1);
  terrain->SetBuiltinCells({{{5, 5}, kWater}}, {});
  terrain->SetOverride(6, 5, kWater);
  Step();
  EXPECT_EQ(Water().Cells.size(), 2);
  // Cells (5, 5) and (6, 5) and their lower neighbours fall into a single chunk.
  EXPECT_EQ(Water().Owner().ChildCount(), 1);
  EXPECT_GT(Water().PreviewTime, 0);
  world->Destroy();
}

TEST_F(TerrainTest, TheSurfaceIsRebuiltOnlyWhenItsCellsOrTheGridChange) {
  Begin({{{0, 0}, kWater}});
  terrain->SetOverrides({{{0, 0}, kWater}, {{1, 0}, kWater}});
  Step();
  // Takes a step and tells whether the cell map was replaced since the last call, as a rebuild
  // makes a new one. The lambda is mutable because it remembers the latest map.
  auto wasRebuilt = [this, map = Water().CellMap()]() mutable {
    Step();
    return std::exchange(map, Water().CellMap()) != Water().CellMap();
  };
  // Land elsewhere changes the terrain but not the water cells.
  terrain->SetOverride(5, 5, kRoad);
  EXPECT_FALSE(wasRebuilt());

  terrain->SetPreview({{2, 2}}, kWater, {{0, 0}, {1, 0}});
  EXPECT_TRUE(wasRebuilt());
  // Both overrides are hidden. Built-in water remains at (0, 0), nothing at (1, 0), and the
  // preview adds (2, 2).
  EXPECT_THAT(WaterCells(), UnorderedElementsAre(Vec2i(0, 0), Vec2i(2, 2)));

  world->GetTransform().SetPosition({3, 0, 0});
  terrain->DataLocalPosition = {0, 1, 0};
  terrain->DynamicWaterDisplay()->Synchronize();
  EXPECT_TRUE(wasRebuilt());
  // World, data offset and half a cell add up: x = 3, y = 1 + 0.74.
  EXPECT_THAT(Water().Origin, IsNear(Vec2(3, 1.74)));

  world->SetActive(false);
  world->SetActive(true);
  Step();
  EXPECT_TRUE(Water().IsActiveAndEnabled());
  EXPECT_GT(Water().ChunkCount(), 0);
}

TEST_F(TerrainTest, WaterThatStandsApartGoesAndComesBackWithItsTerrain) {
  // Without tilesets the terrain has no water display of its own, so the chunks counted below come
  // from the bridge.
  terrain->Tilesets.clear();
  Begin({{{0, 0}, kWater}});
  const Ref<SceneObject> lake = SceneObject::Create("lake");
  const auto bridge = lake->AddComponent<ReferenceRiverWorldBridge>();
  bridge->Source = terrain;
  bridge->Surface = lake->AddComponent<ReferenceRiverSurface>();
  bridge->Surface->Material = Material::Default();

  for (const bool enabled : {true, false, true}) {
    terrain->SetEnabled(enabled);
    Step();
    EXPECT_EQ(bridge->Surface->ChunkCount(), enabled ? 4 : 0);
  }
}

TEST_F(TerrainTest, TheDemoMovesTheWaterLevel) {
  // Three levels take turns, 8 seconds each: it rests for 2 and glides for 6. At 5 it is halfway
  // from 0.97 to 0.55, which is 0.76, and at 24 the round starts again.
  for (const auto& [t, level] : std::vector<std::pair<float, float>>{
           {0, 0.97}, {2, 0.97}, {5, 0.76}, {8, 0.55}, {16, 0.2}, {21, 0.585}, {24, 0.97}}) {
    EXPECT_NEAR(terrain->DemoLevelAt(t), level, 1e-4) << t;
  }
  Begin({{{0, 0}, kWater}});
  // A single level gives no steps to move between, so the demo swings instead, starting at 0.05.
  // Half a period later DemoMax asks for more than 1, and the surface stays at 1.
  terrain->DemoLevels = {0.5};
  terrain->DemoMax = 3;
  terrain->DemoPeriod = 1;
  terrain->DemoAnimate = true;
  EXPECT_NEAR(terrain->DemoLevelAt(0), 0.05, 1e-4);
  StepSeconds(0.5);
  EXPECT_EQ(Water().WaterLevel, 1);
}

TEST_F(TerrainTest, OnlyOutermostReflectablesNearTheWaterAreSources) {
  Begin({{{0, 0}, kWater}});
  const auto stand = [](float x, const Ref<SceneObject>& parent = {}) {
    const Ref<SceneObject> object = SceneObject::Create("tree", parent);
    object->GetTransform().SetPosition({x, 0, 0});
    object->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Texture::White());
    // The offset repeats the x position, so that a source can be recognised later.
    object->AddComponent<ReferenceRiverReflectable>()->FootOffset = x;
    return object;
  };
  // The tree at 7 is the one that counts. Its child at 1 is reflected with it, 8 is too far from
  // the water, and the others have no visible sprite, belong to the water itself or stand on a
  // canvas.
  stand(1, stand(7));
  stand(8);
  stand(2)->GetComponent<SpriteRenderer>()->SetEnabled(false);
  stand(3, Water().Owner());
  stand(4, Spawn(R"({"components": [{"type": "Canvas"}]})"));
  // The sources are not searched for in each frame, so more than a second has to pass.
  StepSeconds(1.1);

  const auto reflection = Water().Owner().GetComponent<ReferenceRiverReflection>();
  ASSERT_EQ(reflection->Sources.size(), 1);
  EXPECT_EQ(reflection->Sources[0].FootOffset, 7);

  terrain->EnableReflection = false;
  // This tree would qualify, but with the reflection off the list is no longer renewed.
  stand(5);
  StepSeconds(1.1);
  EXPECT_FALSE(reflection->Enabled());
  EXPECT_EQ(reflection->Sources.size(), 1);
}

TEST_F(TerrainTest, TheCursorShowsOneCellOfLandOrOfWater) {
  // Both calls share one root, so the second must find the tilemap of the first and return it.
  const auto create = [this, root = SceneObject::Create("cursor")] {
    return SBSTerrainLayers::CreateFloatingPreview(
        root->GetTransform(), *world->GetComponent<Grid>(), SortingLayer::Named("SBSTop"), 9);
  };
  const Ref<Tilemap> cursor = create();
  EXPECT_EQ(create(), cursor);

  SBSTerrainLayers::ShowIsolatedPreview(cursor, terrain->GetTileset(kWater));
  const auto pond = cursor->Owner().GetComponentInChildren<ReferenceRiverSurface>();
  const auto map = pond->CellMap();
  Step(2);
  // Frames without movement must not rebuild the surface.
  EXPECT_EQ(pond->CellMap(), map) << "the cursor stands still";
  EXPECT_EQ(pond->SortingLayer, "SBSTop");
  cursor->Owner().Root().GetTransform().SetPosition({4, 0, 0});
  Step();
  // The lone cell and its lower neighbours lie around the corner where they meet, half a cell
  // above the cursor's origin.
  EXPECT_THAT(pond->WorldBounds().Center(), IsNear(Vec3(4, 0.74, 0)));

  SBSTerrainLayers::ShowIsolatedPreview(cursor, terrain->GetTileset(kRoad));
  EXPECT_EQ(Shown(cursor), kLoneCell);
  // Land replaces the water on the same cursor, so the pond must give up its chunks.
  EXPECT_EQ(pond->ChunkCount(), 0);
}

}  // namespace
