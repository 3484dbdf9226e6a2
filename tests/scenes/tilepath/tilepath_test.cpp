/*
 * Plays the three tile path scenes with a real pointer and also calls the path, range and arrow
 * classes directly on their tiles. The helpers turn a map cell into a screen point through the
 * main camera, so a click travels the same way as a player's. The tests cover how the map is
 * built, how the character walks, and which tiles are reachable, blocked or drawn with an arrow.
 */
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "scenes/tilepath/map_manager.h"
#include "scenes/tilepath/mouse_controller.h"
#include "support/site.h"

namespace finished3 {
namespace {

using namespace Engine;
using finished1::SpriteOf;
using testing::IsEmpty;
using testing::SizeIs;
using Cells = std::vector<Vec2i>;

/// Plays the sample's scenes. Their map has ground at height 0, a plateau at 2 from (4, 4) on, and
/// steps at height 1 on (2, 7) to (3, 8) and on (8, 2) and (8, 3).
class TilePathTest : public Testing::EngineTest {
 public:
  // The settings are read before the scene is loaded, and the one step afterwards lets the map
  // come into being, so the helpers below work only after this call.
  void Load(const std::string& scene) {
    host.appFolder = Testing::BuildFolder() / "sample/content/app";
    host.app = AppSettings::Load(host.appFolder);
    Scenes::Load(scene);
    Step();
  }

  // Looks in the finished2 map, which is why the first test, on tilepath1, uses the finished1
  // manager itself. A cell outside the map makes at() throw.
  static Tile TileAt(Vec2i cell) { return finished2::MapManager::Instance()->map.at(cell); }
  static Vec2 ScreenPoint(const SceneObject& overlay) {
    return Camera::Main()->WorldToScreenPoint(overlay.GetTransform().Position());
  }
  void Click(Vec2i cell) { ClickAt(ScreenPoint(TileAt(cell)->Owner())); }
  void Hover(Vec2i cell) { MovePointer(ScreenPoint(TileAt(cell)->Owner())); }

  static Vec2i Standing() {
    return Scenes::FindComponent<finished2::CharacterInfo>()->standingOnTile->grid2DLocation();
  }
  // Overlays are hidden by an alpha of 0 and stay in the scene, so they are counted by colour and
  // not by existence.
  static std::ptrdiff_t ShownTiles() {
    return std::ranges::count_if(
        Scenes::FindComponents<finished1::OverlayTile>(),
        [](const auto& tile) { return SpriteOf(tile->Owner()).color.a > 0; });
  }
  static Cells CellsOf(const Tiles& tiles) {
    Cells cells;
    for (const Tile& tile : tiles) cells.push_back(tile->grid2DLocation());
    return cells;
  }
};

TEST_F(TilePathTest, TheCursorFollowsTheMouseAndAClickShowsOneOverlay) {
  Load("tilepath1");
  const auto& map = finished1::MapManager::Instance()->map;
  for (const Vec2i& cell : Cells{{3, 3}, {8, 8}}) {
    ClickAt(ScreenPoint(*map.at(cell)));
    EXPECT_EQ(Scenes::Find("Cursor")->GetTransform().Position(),
              map.at(cell)->GetTransform().Position());
    EXPECT_EQ(SpriteOf(*map.at(cell)).color.a, 1);
    EXPECT_EQ(ShownTiles(), 1);
  }
  // This screen point lies off the map, and clicking there clears the overlay.
  ClickAt({1, 1});
  EXPECT_EQ(ShownTiles(), 0);
}

TEST_F(TilePathTest, TheHighestTileOfTheHighestTilemapGetsTheOverlay) {
  // Load is not used here because it steps at once; the bridge and the second map have to be in
  // place before the first step.
  host.appFolder = Testing::BuildFolder() / "sample/content/app";
  host.app = AppSettings::Load(host.appFolder);
  Scenes::Load("tilepath2");
  const Ref<SceneObject> bridge = SceneObject::Create("bridge", Scenes::Find("Map"));
  bridge->AddComponent<TilemapRenderer>()->sortingOrder = 5;
  bridge->AddComponent<Tilemap>()->SetTile({7, 8, 1}, std::make_shared<Engine::Tile>());
  const Ref<SceneObject> second = Scenes::Find("Map")->Clone();
  Step();
  // The second map manager destroys its own object, so the reference to the clone has become
  // empty.
  EXPECT_FALSE(second);
  EXPECT_EQ(TileAt({8, 8})->gridLocation.z, 3);
  EXPECT_EQ(TileAt({8, 8})->GetTransform().Position().z, 4);
  EXPECT_EQ(TileAt({3, 3})->gridLocation.z, 0);
  // Cell (7, 8) lies on the plateau, yet it takes the bridge's z of 1 and its order of 5: the
  // sorting order of the tilemap is decided first, the height within it second.
  EXPECT_EQ(TileAt({7, 8})->gridLocation.z, 1);
  EXPECT_EQ(SpriteOf(TileAt({7, 8})->Owner()).sortingOrder, 5);
}

TEST_F(TilePathTest, TheCharacterClimbsOneStepAtATime) {
  Load("tilepath2");
  // The first click puts the character on the ground at (4, 3). The goal (4, 4) is its neighbour
  // but 2 higher, so the walk has to go round by the steps of height 1.
  Click({4, 3});
  Click({4, 4});
  Cells walked = {Standing()};
  // 500 frames are an upper bound for the detour; a cell is noted when it differs from the last
  // one, so standing still adds nothing.
  for (int frame = 0; frame < 500; ++frame) {
    Step();
    if (Standing() != walked.back()) walked.push_back(Standing());
  }
  EXPECT_EQ(walked.back(), Vec2i(4, 4));
  for (std::size_t i = 1; i < walked.size(); ++i) {
    const Vec3i step =
        glm::abs(TileAt(walked[i])->gridLocation - TileAt(walked[i - 1])->gridLocation);
    // Successive cells must be direct neighbours, never diagonal, and differ by at most 1 in
    // height.
    EXPECT_TRUE(step.x + step.y == 1 && step.z <= 1);
  }
}

TEST_F(TilePathTest, BlockedTilesAreInRangeButNeverOnAPath) {
  Load("tilepath3");
  PathFinder finder;
  // The path leaves out the start and includes the goal, so a path to the tile itself is empty. An
  // empty third argument puts no limit on the search.
  EXPECT_EQ(CellsOf(finder.FindPath(TileAt({1, 1}), TileAt({3, 1}), {})), (Cells{{2, 1}, {3, 1}}));
  EXPECT_THAT(finder.FindPath(TileAt({1, 1}), TileAt({1, 1}), {}), IsEmpty());

  TileAt({2, 1})->isBlocked = true;
  const Tiles range = RangeFinder::GetTilesInRange({1, 1}, 1);
  EXPECT_EQ(CellsOf(range), (Cells{{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}}));
  EXPECT_THAT(finder.FindPath(TileAt({1, 1}), TileAt({2, 1}), range), IsEmpty());
  // With (2, 1) blocked the way leads round it, for example by (1, 2), (2, 2), (3, 2) and (3, 1),
  // which makes four tiles.
  EXPECT_THAT(finder.FindPath(TileAt({1, 1}), TileAt({3, 1}), {}), SizeIs(4));
  // (4, 4) is missing because it lies 2 higher than (4, 3).
  EXPECT_EQ(CellsOf(RangeFinder::GetTilesInRange({4, 3}, 1)),
            (Cells{{4, 3}, {5, 3}, {3, 3}, {4, 2}}));
}

TEST_F(TilePathTest, TheLinksThatOppositeSearchesLeaveAreNotFollowedForEver) {
  Load("tilepath3");
  PathFinder finder;
  // Searches leave their links on the shared tiles: (2, 1) points to (1, 1), and after the second
  // search (1, 1) points back to (2, 1). Following this pair never reaches (3, 3), so the walk has
  // to notice the circle and raise an error.
  finder.FindPath(TileAt({1, 1}), TileAt({2, 1}), {});
  finder.FindPath(TileAt({2, 1}), TileAt({1, 1}), {});
  EXPECT_ERROR(PathFinder::GetFinishedList(TileAt({3, 3}), TileAt({1, 1})), InvalidOperation,
               "does not lead to the start");
}

// The piece lies on (2, 1), between the tile the path comes from and the one it goes to. A bend
// looks the same in both directions, so south to west and west to south share TopLeft. Without a
// next tile the piece is an arrow head, and equal neighbours give None.
TEST_F(TilePathTest, EachPieceOfAnArrowJoinsTheTilesBesideIt) {
  using enum ArrowTranslator::ArrowDirection;
  Load("tilepath3");
  const Tile west = TileAt({1, 1});
  const Tile east = TileAt({3, 1});
  const Tile south = TileAt({2, 0});
  const Tile north = TileAt({2, 2});
  const std::vector<std::tuple<Tile, Tile, ArrowTranslator::ArrowDirection>> cases = {
      {south, north, Up},        {north, south, Down},       {east, west, Left},
      {west, east, Right},       {south, west, TopLeft},     {west, south, TopLeft},
      {west, north, BottomLeft}, {north, west, BottomLeft},  {south, east, TopRight},
      {east, south, TopRight},   {north, east, BottomRight}, {east, north, BottomRight},
      {south, {}, UpFinished},   {north, {}, DownFinished},  {east, {}, LeftFinished},
      {west, {}, RightFinished}, {west, west, None}};
  for (const auto& [from, to, piece] : cases) {
    EXPECT_EQ(ArrowTranslator::TranslateDirection(from, TileAt({2, 1}), to), piece);
  }
}

TEST_F(TilePathTest, AClickWalksThePreviewedPathOrWithoutOneStaysIdle) {
  Load("tilepath3");
  Click({2, 1});
  const auto range = ShownTiles();
  EXPECT_EQ(range, std::ssize(RangeFinder::GetTilesInRange({2, 1}, 3)));
  // A click on the character's own tile has no path to walk, so the range must stay visible.
  Click({2, 1});
  EXPECT_EQ(ShownTiles(), range);

  Hover({4, 1});
  const SpriteRenderer& head = SpriteOf(TileAt({4, 1})->Owner().Child(0));
  // The arrow is drawn by the overlay's first child. The path runs east and ends here, so it shows
  // the last sprite of the list, the head.
  EXPECT_EQ(head.sprite, TileAt({4, 1}).As<OverlayTile>()->arrows.back());
  Click({4, 1});
  EXPECT_EQ(ShownTiles(), 0);
  // Hovering elsewhere during the walk must not change its goal; the character still arrives at
  // (4, 1).
  Hover({2, 2});
  StepSeconds(1);
  EXPECT_EQ(Standing(), Vec2i(4, 1));
  EXPECT_GT(ShownTiles(), 0);
  EXPECT_EQ(head.color.a, 0);
}

}  // namespace
}  // namespace finished3
