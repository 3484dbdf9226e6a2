/*
 * Renders a small patch of water off screen and checks the colours of single pixels. The fixture
 * gives bed and water one plain colour each and turns the other effects off, so that one channel
 * tells which layer a pixel shows. Each test changes the setting, the surface or the scene, and
 * `PixelAt` then runs a step before it reads, so the change is on the screen by then.
 */
#include "engine/content/asset_source.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "support/drawing.h"
#include "support/site.h"
#include "terrain/river/reference_river_reflection.h"
#include "terrain/river/reference_river_surface.h"

namespace {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;

/// Fills each tile's diamond with the colour for its mask.
std::shared_ptr<Texture> PaintSheet(bool padded, const std::function<Color32(int mask)>& colorOf) {
  using namespace SBSDualGrid;
  Image image(padded ? Vec2i(PaddedSheetW, PaddedSheetH) : Vec2i(SheetW, SheetH));
  for (int place = 0; place < TileCount; ++place) {
    const RectInt tile = (padded ? PaddedCoreRect : TileRect)(place % 4, place / 4);
    const Color32 color = colorOf(LatticeMask(place % 4, place / 4));
    for (int y = 0; y < TileH; ++y) {
      // `2 * y + 1 - TileH` is twice the distance of the row's centre from the middle of the tile.
      // The inset thus grows evenly up and down, from about 0 to nearly half of TileW.
      const int inset = std::abs(2 * y + 1 - TileH) * TileW / (2 * TileH);
      std::fill_n(&image.At(tile.x + inset, tile.y + y), TileW - 2 * inset, color);
    }
  }
  return Texture::Create(image);
}

/// The sample's shaders, on plain blue water that lies still. Its bed is green and at half height.
class WaterPixelsTest : public Testing::EngineTest {
 public:
  WaterPixelsTest() {
    host.appFolder = Testing::BuildFolder() / "sample/content/app";
    WriteFile(folder / "still.json", R"({
        "BaseMaterial": {"shader": "builtin:Shaders/ReferenceRiver/Water"},
        "DeepColor": "#0000ff", "ShallowColor": "#0000ff", "UnderwaterBedStrength": 0,
        "SurfaceVariation": 0, "GlintStrength": 0, "CausticsEnabled": false, "FoamEnabled": false,
        "NaturalWavesEnabled": false, "ReflectionDistortion": 0, "ReflectionTint": 0,
        "ReflectionStrength": 1, "ReflectionStretch": 1, "ReflectionFadeDistance": 8})");
    surface->Setting = setting = FolderSource(folder).Load<SBSDynamicWaterSetting>("still");
    setting->TerrainSheet = PaintSheet(true, [](int) { return Color32{0, 255, 0, 255}; });
    setting->TerrainDataSheet = PaintSheet(true, [](int) { return Color32{128, 255, 255, 255}; });
    // Covers -3 to 3 on both axes: i = 0 gives (-3, -3) and i = 48 gives (3, 3).
    for (int i = 0; i < 49; ++i) surface->Cells.push_back({i % 7 - 3, i / 7 - 3, 1});
    surface->Rebuild();
  }

  Color32 PixelAt(Vec2 world) {
    Step();
    const Vec2i pixel = camera->WorldToScreenPoint({world, 0});
    return screen.Capture().At(pixel.x, pixel.y);
  }

  Testing::HeadlessScreen screen{{100, 100}};
  Ref<Camera> camera = SceneObject::Create("camera")->AddComponent<Camera>();
  Ref<ReferenceRiverSurface> surface =
      SceneObject::Create("river")->AddComponent<ReferenceRiverSurface>();
  std::shared_ptr<SBSDynamicWaterSetting> setting;
};

// A corner's mask adds 1, 2, 4 and 8 for a cell on its (-, -), (+, -), (+, +) and (-, +) side.
// Corner (0.5, -0.5) has cell (1, 0) at (+, +) and cell (0, 0) at (-, +), so 4 + 8 = 12. Its red
// is 12 / 15 * 255 = 204 = 12 * 17.
TEST_F(WaterPixelsTest, EachCornerMaskShowsItsTileInBothLayouts) {
  setting->TerrainDataSheet = nullptr;
  surface->SetCells({{0, 0, 1}, {1, 0, 1}});
  for (const bool padded : {false, true}) {
    setting->TerrainSheet =
        PaintSheet(padded, [](int mask) { return Color32::From({mask / 15.0F, 1, 0, 1}); });
    for (const auto& [corner, mask] : std::vector<std::pair<Vec2, int>>{
             {{-0.5, -0.5}, 4}, {{0.5, -0.5}, 12}, {{0.5, 0.5}, 3}, {{1.5, 0.5}, 1}}) {
      EXPECT_EQ(PixelAt(surface->Frame().Point(corner)).r, mask * 17) << padded;
    }
    EXPECT_THAT(PixelAt(surface->Frame().Point({-1.5, 0.5})), IsColor("#000000"));
  }
}

// The bed lies at 128 / 255, about 0.502, so a level of 0.45 leaves it dry and 0.55 covers it.
// Cells with an amount of 0.8 uncover it again at the same level, as 0.55 * 0.8 = 0.44.
TEST_F(WaterPixelsTest, TheBedIsFloodedWhereTheLevelIsAboveIt) {
  const Vec2 middle(0, 0.74);
  surface->WaterLevel = 0.45;
  EXPECT_THAT(PixelAt(middle), IsColor("#00ff00"));
  surface->WaterLevel = 0.55;
  EXPECT_THAT(PixelAt(middle), IsColor("#0000ff"));
  for (const Vec3i& cell : SBSDualGrid::CornerOffsets) surface->SetCellAmount(cell.x, cell.y, 0.8);
  EXPECT_THAT(PixelAt(middle), IsColor("#00ff00"));
}

TEST_F(WaterPixelsTest, TheCausticsAtlasPlaysFromItsTopLeft) {
  Image atlas({16, 12}, {0, 0, 0, 255});
  // In blocks of 2 by 2 texels the atlas holds 8 * 6 = 48 frames, one for each unit of the period.
  // The white block is the second frame of the top row, so it shows at time 1.
  for (int i = 0; i < 4; ++i) atlas.At(2 + i % 2, 10 + i / 2) = {255, 255, 255, 255};
  setting->AnimatedCausticsAtlas = Texture::Create(atlas);
  setting->AnimatedCausticsEnabled = setting->CausticsEnabled = true;
  setting->AnimatedCausticsPeriod = 48;
  setting->CausticDepthRange = 0.05;
  surface->AnimateSurface = false;
  EXPECT_EQ(PixelAt({0, 0.74}).r, 0);
  surface->PreviewTime = 1;
  EXPECT_GT(PixelAt({0, 0.74}).r, 50);
}

TEST_F(WaterPixelsTest, AReflectionHangsFromTheFootLineWhereverTheCameraIs) {
  const auto post = SceneObject::Create("post")->AddComponent<SpriteRenderer>();
  post->sprite = Sprite::Create(Texture::White(), {}, {0.5, 0}, 1);
  post->color = {1, 0, 0, 1};
  post->GetTransform().SetLocalPosition({0, 1.5, 0});
  post->GetTransform().SetLocalScale({1, 2.7, 1});
  surface->Owner().AddComponent<ReferenceRiverReflection>()->Sources = {{post->GetTransform()}};

  for (const Vec3& place : {Vec3(0, 0, -10), Vec3(2, -1.5, -10)}) {
    camera->GetTransform().SetPosition(place);
    EXPECT_GT(PixelAt({0, 0.74}).r, 240);
    // This point is 1.5 + 0.74 = 2.24 below the foot. A smoothstep over 2.24 / 8 = 0.28 takes away
    // about 0.19, and 255 * 0.81 is about 206.
    EXPECT_NEAR(PixelAt({0, -0.74}).r, 206, 6) << "it fades";
    // The post is 2.7 high and so is its reflection, which ends at 1.5 - 2.7 = -1.2.
    EXPECT_THAT(PixelAt({0, -2.2}), IsColor("#0000ff"));
    EXPECT_THAT(PixelAt({1.28, 0}), IsColor("#0000ff"));
  }
}

}  // namespace
