/*
 * Checks the river: the shader properties that a water setting writes, the surface that turns
 * cells into a map and chunk meshes, the distance to the shore, and the reflection of sprites and
 * meshes. The fixtures build on each other: one makes a surface on unit cells, the next adds a
 * reflection over water of a known size. Most tests change the setting or the cells, step a frame,
 * and read the property block of the first chunk, which is where surface and reflection leave
 * their results. The last two tests ask which object a sprite is reflected together with.
 */
#include "engine/content/asset_source.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/sbs_art_sort_group.h"
#include "support/drawing.h"
#include "terrain/river/reference_river_reflection.h"
#include "terrain/river/reference_river_reflection_groups.h"
#include "terrain/river/reference_river_shore_distance.h"
#include "terrain/river/reference_river_surface.h"

namespace {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;
using testing::ElementsAre;

std::shared_ptr<Texture> Sheet(int width, int height) {
  return Texture::Create(Image({width, height}));
}

// Starts from an empty block, so a property that the setting does not write is absent from the
// result.
PropertyBlock Applied(const SBSDynamicWaterSetting& setting) {
  PropertyBlock block;
  setting.Apply(block);
  return block;
}

using WaterSettingTest = Testing::EngineTest;

TEST_F(WaterSettingTest, TheSheetTablesPlaceEveryMask) {
  // Plain x and y, then padded x and y.
  const std::vector<Vec4> origins = {
      {0, 111, 2, 236},     {64, 74, 2, 158},     {64, 148, 134, 236},  {256, 185, 398, 158},
      {192, 0, 2, 2},       {128, 185, 266, 236}, {128, 111, 134, 158}, {192, 74, 134, 80},
      {192, 222, 398, 236}, {384, 111, 398, 2},   {128, 37, 2, 80},     {192, 148, 266, 158},
      {256, 37, 134, 2},    {320, 148, 398, 80},  {320, 74, 266, 2},    {256, 111, 266, 80}};
  for (std::size_t mask = 0; const Vec4& origin : origins) {
    // The tables hold fractions of the sheet, so multiplying by its size gives pixels again.
    EXPECT_THAT(SBSDynamicWaterSetting::TerrainSheetRects()[mask] * Vec4(512, 296, 512, 296),
                IsNear(Vec4(origin.x, origin.y, 128, 74)));
    // The mask moves on in this second check, after both tables were read at the same index.
    EXPECT_THAT(
        SBSDynamicWaterSetting::PaddedTerrainSheetRects()[mask++] * Vec4(528, 312, 528, 312),
        IsNear(Vec4(origin.z, origin.w, 128, 74)));
  }
  EXPECT_TRUE(SBSDualGrid::IsSupportedSheet(512, 296));
  // A padded width with a plain height fits neither of the two sizes.
  EXPECT_FALSE(SBSDualGrid::IsSupportedSheet(528, 296));
}

TEST_F(WaterSettingTest, MissingOrMismatchedTexturesAreReplacedByPlainOnes) {
  SBSDynamicWaterSetting setting;
  setting.AnimatedCausticsEnabled = true;
  PropertyBlock block = Applied(setting);
  EXPECT_EQ(block.GetTexture("_TerrainSheet"), Texture::Black());
  EXPECT_EQ(block.GetVector("_TerrainSheetSize"), Vec4(512, 296, 1.0F / 512, 1.0F / 296));
  EXPECT_EQ(block.GetVectors("_TerrainSheetRects"), SBSDynamicWaterSetting::TerrainSheetRects());
  // The switch is on, but the textures it needs are absent, so the shader is told that it is off.
  EXPECT_EQ(block.GetFloat("_AnimatedCausticsEnabled"), 0);
  EXPECT_FALSE(block.Has("_FlowNoise"));

  // The terrain sheet has the padded size and is used with the padded table. The data sheet has
  // the plain size, so its pixels would not match: it counts as not ready and a white texture
  // takes its place.
  setting.TerrainSheet = Sheet(528, 312);
  setting.TerrainDataSheet = Sheet(512, 296);
  block = Applied(setting);
  EXPECT_EQ(block.GetVectors("_TerrainSheetRects"),
            SBSDynamicWaterSetting::PaddedTerrainSheetRects());
  EXPECT_EQ(block.GetFloat("_TerrainTilePadding"), 2);
  EXPECT_EQ(block.GetFloat("_TerrainSheetEnabled"), 1);
  EXPECT_EQ(block.GetFloat("_TerrainDataReady"), 0);
  EXPECT_EQ(block.GetTexture("_TerrainDataSheet"), Texture::White());
}

TEST_F(WaterSettingTest, ASwitchThatIsOffWritesZeroForWhatItGates) {
  const std::vector<std::pair<std::string, std::vector<const char*>>> gates = {
      {"CausticsEnabled", {"_CausticStrength", "_HandRippleOpacity"}},
      {"RefractionEnabled", {"_Refraction", "_NaturalWaveBedDistortion"}},
      {"FoamEnabled", {"_FoamStrength"}},
      {"NaturalWavesEnabled", {"_NaturalWaveAmplitude"}}};
  for (const auto& [gate, gated] : gates) {
    WriteResource(gate + ".json", R"({"WallHeight": 0.3, ")" + gate + R"(": false})");
    // The default block with the gated properties set to 0 must equal the loaded one as a whole,
    // so a switch that changes anything else fails too.
    PropertyBlock expected = Applied({});
    for (const char* name : gated) {
      // A default above 0 proves that the zero comes from the switch.
      EXPECT_GT(expected.GetFloat(name), 0);
      expected.Set(name, 0.0F);
    }
    EXPECT_TRUE(Applied(*BuiltInResources().Load<SBSDynamicWaterSetting>(gate)) == expected)
        << gate;
  }
}

/// A surface on square cells of one unit.
class RiverTest : public Testing::EngineTest {
 public:
  RiverTest() {
    setting->BaseMaterial = Material::Create(nullptr);
    // Both sheets are the same texture and therefore of the same size, which spares the tests the
    // message about missing level data.
    setting->TerrainSheet = setting->TerrainDataSheet = Texture::White();
    surface->Setting = setting;
    surface->SetFrame({{}, {1, 0}, {0, 1}});
  }

  // Reads the first chunk, so the surface must have been built with at least one cell.
  PropertyBlock Properties() const {
    return river->GetComponentInChildren<MeshRenderer>()->propertyBlock;
  }

  // Steps a frame before it reads the children, so the names are those left once the frame has
  // settled them.
  std::vector<std::string> ChunkNames() {
    Step();
    std::vector<std::string> names;
    for (const auto& chunk : river->Children()) names.push_back(chunk->name);
    return names;
  }

  // The members are built in this order and before the constructor body: the surface needs the
  // river object to sit on.
  std::shared_ptr<SBSDynamicWaterSetting> setting = std::make_shared<SBSDynamicWaterSetting>();
  Ref<SceneObject> river = SceneObject::Create("river");
  Ref<ReferenceRiverSurface> surface = river->AddComponent<ReferenceRiverSurface>();
};

TEST_F(RiverTest, TheCellMapHoldsEachAmountWithinAMargin) {
  surface->SetFrame({{10, 0}, {2, 1}, {-2, 1}});
  surface->SetCells({{-3, 4, 0.5}, {-2, 4, 1.7}});
  const Image& map = surface->CellMap()->Pixels();
  // The cells span 2 by 1, and a margin of 2 on each side makes 6 by 5. The map starts at cell
  // (-5, 2), so cell (-3, 4) is pixel (2, 2).
  EXPECT_EQ(map.Size(), Vec2i(6, 5));
  // Red marks a cell that is there, green holds its amount: 0.5 becomes 128, and 1.7 is held to 1
  // and becomes 255.
  EXPECT_EQ(map.At(2, 2), (Color32{255, 128, 0, 255}));
  EXPECT_EQ(map.At(3, 2), (Color32{255, 255, 0, 255}));
  EXPECT_EQ(Properties().GetVector("_MapRect"), Vec4(-5, 2, 1.0F / 6, 0.2F));
  // The inverse of the axes (2, 1) and (-2, 1), whose determinant is 4: it leads from the world
  // back to cells.
  EXPECT_EQ(Properties().GetVector("_GridInverse"), Vec4(0.25, 0.5, -0.25, 0.5));
  // The drawn area reaches one cell further only towards lower x and y. Its left corner is x = -4
  // and y = 5, at 10 - 8 - 10 = -8.
  EXPECT_EQ(surface->WorldBounds(), (Bounds{{-8, -1, 0}, {2, 4, 0}}));

  surface->SetCellAmount(-2, 4, -1);
  surface->SetCellAmount(-1, 4, 1);
  // The map is written in place, so the reference from before shows the change. An amount of -1 is
  // held to 0 and the cell still counts as present, while a cell that was never listed stays
  // empty.
  EXPECT_EQ(map.At(3, 2), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(map.At(4, 2), Color32());
}

TEST_F(RiverTest, ChunksCoverTheCellsAndTheirMarginAndGoWithTheSurface) {
  surface->SetCells({{0, 0, 1}});
  // The one cell also draws at -1 on both axes, which belongs to other chunks, so four are needed.
  EXPECT_THAT(ChunkNames(), ElementsAre("River chunk (-1, -1)", "River chunk (-1, 0)",
                                        "River chunk (0, -1)", "River chunk (0, 0)"));
  surface->ChunkSize = 2;
  river->GetTransform().SetPosition({5, 5, 0});
  surface->SetCells({{6, 6, 1}});
  // Cells 5 and 6 are drawn on each axis, and the border between two chunks runs at 6, which makes
  // four again.
  EXPECT_EQ(ChunkNames().size(), 4);
  // The object stands at (5, 5), yet the bounds start at 4: the frame places the chunks, not the
  // transform.
  EXPECT_EQ(river->Child(0).GetComponent<MeshRenderer>()->WorldBounds(),
            (Bounds{{4, 4, 0}, {8, 8, 0}}));

  surface->SetEnabled(false);
  EXPECT_THAT(ChunkNames(), ElementsAre());
  EXPECT_FALSE(surface->CellMap());
}

TEST_F(RiverTest, TheChunksFollowTheBaseMaterialWithoutARebuild) {
  surface->SetCells({{5, 5, 1}});
  // The same renderer is held across the change. It would not show the new material if the chunks
  // were replaced.
  const Ref<MeshRenderer> chunk = river->GetComponentInChildren<MeshRenderer>();
  EXPECT_EQ(chunk->GetMaterial(), setting->BaseMaterial);
  setting->BaseMaterial = Material::Create(nullptr);
  Step();
  EXPECT_EQ(chunk->GetMaterial(), setting->BaseMaterial);
}

TEST_F(RiverTest, WhatCannotBeDrawnIsLogged) {
  // The second pair is as far apart as 32 bits allow, so even the width of its map does not fit an
  // int. Each pair is tried along both axes, which gives the four messages.
  for (const auto& [from, to] : {std::pair(0, 5000), std::pair(INT32_MIN, INT32_MAX)}) {
    surface->SetCells({{from, 0, 1}, {to, 0, 1}});
    surface->SetCells({{0, from, 1}, {0, to, 1}});
  }
  EXPECT_EQ(Logged("River cell map exceeds texture limit"), 4);
  EXPECT_EQ(surface->ChunkCount(), 0);

  setting->TerrainDataSheet = nullptr;
  // Missing level data is reported but does not stop the drawing. The cell sits at the ends of the
  // int range, where the margin must not overflow.
  surface->SetCells({{INT32_MAX, INT32_MIN, 1}});
  EXPECT_EQ(Logged("水面缺少同尺寸的水位数据 Sheet"), 1);
  EXPECT_EQ(surface->ChunkCount(), 4);

  // Both axes now point along x, so the determinant is 0 and no inverse exists.
  surface->AxisY = {2, 0};
  surface->Rebuild();
  EXPECT_EQ(Logged("River grid axes are singular."), 1);
  EXPECT_EQ(surface->ChunkCount(), 0);
}

TEST_F(RiverTest, TicksMoveTheTimeAndTheLevel) {
  setting->AnimationSpeed = 2;
  setting->CycleMin = 0.1;
  surface->AnimateWaterLevel = true;
  surface->SetCells({{0, 0, 1}});
  // The time is 2 * 10008 = 20016 but reads 16, as it wraps around to stay small. For the level
  // these are 556 whole rounds of 18, which puts it back at its lowest; 9 more is half a round and
  // its highest.
  surface->Tick(18 * 556);
  EXPECT_EQ(Properties().GetFloat("_WaterTime"), 16);
  EXPECT_NEAR(Properties().GetFloat("_WaterLevel"), 0.1, 1e-4);
  surface->Tick(9);
  EXPECT_NEAR(Properties().GetFloat("_WaterLevel"), 0.97, 1e-4);
}

TEST_F(RiverTest, TheShoreDistanceIsBuiltOnceAndOnlyForHandDrawnRipples) {
  // The cells are pushed past SetCells, so nothing changes before the explicit Rebuild. They form
  // a block of 20 by 9.
  for (int i = 0; i < 9 * 20; ++i) surface->Cells.push_back({i % 20, i / 20, 1});
  surface->Rebuild();
  EXPECT_EQ(Properties().GetTexture("_ShoreDistanceMap"), Texture::White());

  setting->HandDrawnRipples = true;
  Step();
  const auto field = Properties().GetTexture("_ShoreDistanceMap");
  Step();
  // The same texture after another frame shows that it was not computed again.
  EXPECT_EQ(Properties().GetTexture("_ShoreDistanceMap"), field);
  // 16 pixels a cell, over the 20 by 9 cells and the extra one at the lower side of both axes.
  ASSERT_EQ(field->Size(), Vec2i(21, 10) * 16);
  EXPECT_EQ(Properties().GetVector("_ShoreDistanceRect"), Vec4(-1, -1, 1.0F / 21, 0.1F));

  // Up the middle. A straight shore lies 0.5145 from the centres of its cells.
  for (int row = 0; row < 80; ++row) {
    // The centre of the pixel row in cells, counted from the lower edge at -1. Row 0 gives
    // -0.96875, which is 0.454 from the shore; row 79 gives 3.96875, where the distance is capped
    // at 3.1.
    const float y = -1 + (static_cast<float>(row) + 0.5F) / 16;
    EXPECT_NEAR(field->Values()[row * 336 + 168], std::min(std::abs(y + 0.5145F), 3.1F), 1e-3);
  }
}

TEST_F(RiverTest, AShoreIsClosedAndKeepsToTheOutside) {
  // Four cells in a block and a fifth that touches it only at a corner, where an outline could
  // easily branch or break.
  const auto shore =
      ReferenceRiverShoreDistance::TraceShore({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}});
  ASSERT_FALSE(shore.empty());
  for (const auto& segment : shore) {
    // The middle of the block is (0.5, 0.5). A segment near it would be a border drawn between two
    // cells of water.
    EXPECT_GT(glm::distance(segment.from, Vec2(0.5)), 0.9);
    const auto meets = [&](const auto& other) {
      return std::min(glm::distance(segment.to, other.from), glm::distance(segment.to, other.to)) <
             1e-4;
    };
    // One match is the segment's own end, the other its single neighbour. One would mean a gap,
    // three a fork.
    EXPECT_EQ(std::ranges::count_if(shore, meets), 2);
  }
}

class ReflectionTest : public RiverTest {
 public:
  ReflectionTest() {
    reflection->CaptureShader = Shader::ForSprites();
    // The two far corners are enough to set the extent: 19 by 9 cells and the one at the lower
    // sides, so the water runs from (-10, -5) to (10, 5).
    surface->SetCells({{-9, -4, 1}, {9, 4, 1}});  // 20 by 10
  }

  /// One unit square, standing on its origin.
  static Ref<SpriteRenderer> Square(Vec2 place, const Ref<SceneObject>& parent = {}) {
    const auto renderer = SceneObject::Create("square", parent)->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(Texture::White(), {}, {0, 0}, 1);
    renderer->GetTransform().SetLocalPosition({place, 0});
    return renderer;
  }

  // Captures first, as that prepares the sources, and then records the draws without a renderer.
  std::vector<CommandBuffer::MeshDraw> Recorded(bool reflected) const {
    CommandBuffer buffer;
    reflection->Capture();
    reflection->DrawSources(buffer, reflected);
    return buffer.draws;
  }

  Ref<ReferenceRiverReflection> reflection = river->AddComponent<ReferenceRiverReflection>();
};

TEST_F(ReflectionTest, TheTextureHasTheProportionsOfTheWaterWithinLimits) {
  // The width is the resolution held between 256 and 2048, and the height follows the water, held
  // between 128 and 2048. Water of 20 by 1 would get 1024 * 1 / 20 = 51 and is raised to 128;
  // water of 1 by 20 would get 20480 and is cut to 2048.
  const std::vector<std::tuple<Vec2, int, Vec2i>> cases = {{{1, 1}, 100, {256, 128}},
                                                           {{1, 1}, 5000, {2048, 1024}},
                                                           {{1, 0.1}, 1024, {1024, 128}},
                                                           {{0.05, 2}, 1024, {1024, 2048}}};
  for (const auto& [cellSize, resolution, size] : cases) {
    surface->SetFrame({{}, {cellSize.x, 0}, {0, cellSize.y}});
    surface->Rebuild();
    reflection->Resolution = resolution;
    reflection->Capture();
    EXPECT_EQ(reflection->Texture()->Size(), size);
  }
  // Now the water is 20 * 0.0004 = 0.008 wide, too thin for a texture.
  surface->AxisX = {0.0004, 0};
  surface->Rebuild();
  Step();
  EXPECT_FALSE(reflection->Texture());
}

TEST_F(ReflectionTest, ItCoversWhatTheCameraSeesOfTheWater) {
  host.screen.size = {100, 100};
  Transform& camera = Spawn(R"({"position": [9, 0, -10],
      "components": [{"type": "Camera", "orthographicSize": 1.5}]})")
                          ->GetTransform();
  Step();
  EXPECT_EQ(Properties().GetFloat("_RiverReflectionReady"), 1);
  // The camera sees x from 7.5 to 10.5 and y from -1.5 to 1.5. Half a unit is added around that
  // and the water ends at 10, which leaves 3 by 4 from (7, -2); the last two numbers are the
  // inverse of the size.
  EXPECT_THAT(Properties().GetVector("_RiverReflectionRect"), IsNear(Vec4(7, -2, 1.0 / 3, 0.25)));

  // The view now starts at 11 with its margin, past the end of the water.
  camera.SetPosition({13, 0, -10});
  Step();
  EXPECT_EQ(Properties().GetFloat("_RiverReflectionReady"), 0);

  host.mode = Mode::Edit;
  Step();
  // In edit mode the whole water is covered, wherever the camera stands.
  EXPECT_THAT(Properties().GetVector("_RiverReflectionRect"), IsNear(Vec4(-10, -5, 0.05, 0.1)));
  reflection->SetEnabled(false);
  EXPECT_EQ(Properties().GetFloat("_RiverReflectionReady"), 0);
}

TEST_F(ReflectionTest, SpritesAreMirroredAboutTheFootLineInTheirOrder) {
  const Ref<SpriteRenderer> trunk = Square({2, 3});
  trunk->flipX = true;
  trunk->sortingOrder = 1;
  Square({0, 1}, trunk->Owner())->color = Color::Black();
  Square({0, 20}, trunk->Owner())->sortingOrder = 2;
  Square({}, trunk->Owner())->SetEnabled(false);
  const Ref<SpriteRenderer> hidden = Square({});
  hidden->Owner().SetActive(false);
  // An empty source and an inactive one are passed over. The trunk stands at y = 3 with an offset
  // of -1, so its foot line is y = 2.
  reflection->Sources = {{}, {hidden->GetTransform()}, {trunk->GetTransform(), -1}};

  const auto draws = Recorded(true);
  // The black square has the lower sorting order and comes first. The square at y = 23 is far
  // beyond the fade distance above the foot line and is left out, as is the disabled one.
  ASSERT_EQ(draws.size(), 2);
  EXPECT_EQ(draws[0].properties.GetColor("_Tint"), Color::Black());
  EXPECT_EQ(draws[1].properties.GetFloat("_FootY"), 2);
  EXPECT_EQ(draws[1].properties.GetFloat("_FadeDistance"), 2.8F);
  // The corner is at x = 2 - 1 because of the flip and at y = 4, 2 above the foot line. Mirrored,
  // that height shrinks to 0.8 of itself: 2 - 1.6 = 0.4.
  EXPECT_THAT(TransformPoint(draws[1].transform, {1, 1, 0}), IsNear(Vec3(1, 0.4, 0)));
  // A second capture uses the mesh of the first again.
  EXPECT_EQ(Recorded(true)[1].mesh, draws[1].mesh);

  const auto upright = Recorded(false);
  // Upright, the high square is drawn too, and the fade is so long that it has no visible effect.
  ASSERT_EQ(upright.size(), 3);
  EXPECT_EQ(upright[1].properties.GetFloat("_FadeDistance"), 10000);
  EXPECT_THAT(TransformPoint(upright[1].transform, {1, 1, 0}), IsNear(Vec3(1, 4, 0)));
}

TEST_F(ReflectionTest, EachSubMeshIsDrawnWithTheTextureOfItsMaterial) {
  WriteResource("skin.png", Image({1, 2}).EncodePng());
  WriteResource("plain.frag", "");
  // Five sub-meshes meet four materials. The first is null, the second has no main texture and the
  // fifth sub-mesh has no material at all, so only numbers 2 and 3 can be drawn.
  const Ref<SceneObject> figure = Spawn(R"({"components": [
      {"type": "MeshFilter", "mesh": {"vertices": [{}], "subMeshes": [[], [], [], [], []]}},
      {"type": "MeshRenderer", "materials": [
        null, {"shader": {"fragment": "plain.frag"}},
        {"properties": {"_MainTex": "skin.png"}, "keywords": ["_STRAIGHT_ALPHA_INPUT"]},
        {"properties": {"_MainTex": {"file": "skin.png", "layers": 2}}}]}]})");
  reflection->Sources = {{figure->GetTransform()}};

  const auto draws = Recorded(true);
  ASSERT_EQ(draws.size(), 2);
  EXPECT_EQ(draws[0].subMesh, 2);
  EXPECT_EQ(draws[0].properties.GetTexture("_MainTex")->name, "skin");
  EXPECT_EQ(draws[0].properties.GetFloat("_StraightAlpha"), 1);
  EXPECT_EQ(draws[1].properties.GetFloat("_StraightAlpha"), 0);
  // An image in layers goes to a property of its own, and the flag tells the shader which one to
  // sample.
  EXPECT_EQ(draws[1].properties.GetFloat("_UseTextureArray"), 1);
  EXPECT_TRUE(draws[1].properties.Has("_MainTexArray"));
}

TEST_F(ReflectionTest, ASpriteReflectsWithItsOutermostEntityAboveAFloor) {
  const auto entityUnder = [](const Ref<SceneObject>& parent, SBSBuiltinEntityType type) {
    const Ref<SceneObject> object = SceneObject::Create("entity", parent);
    object->AddComponent<SBSEntity>()->BuiltinEntityType = type;
    return object;
  };
  using enum SBSBuiltinEntityType;
  // The floor itself lies in another entity. Neither of them may become the group, or everything
  // on the floor would be mirrored as one piece.
  const Ref<SceneObject> floor = entityUnder(entityUnder({}, None), WorldFloor);
  const Ref<SceneObject> table = entityUnder(floor, None);
  // Upwards from the square come an inner entity, the table and the floor. The table is the last
  // one before the floor.
  EXPECT_EQ(&ReferenceRiverReflectionGroups::GroupRootOf(*Square({}, entityUnder(table, None))),
            &table->GetTransform());
  const Ref<SpriteRenderer> rug = Square({}, floor);
  // Without an entity between it and the floor, a sprite is its own group.
  EXPECT_EQ(&ReferenceRiverReflectionGroups::GroupRootOf(*rug), &rug->GetTransform());
}

TEST_F(ReflectionTest, AnArtGroupIsSplitByItsRules) {
  const Ref<SceneObject> art = Spawn(R"({"components": [{"type": "SBSArtSortGroup"}], "children": [
      {"name": "container", "children": [{"name": "grove", "children": [{"name": "tree"}]}]}]})");
  const auto group = art->GetComponent<SBSArtSortGroup>();
  const Ref<SceneObject> grove = art->Find("container/grove");
  const Ref<SpriteRenderer> crown = Square({}, grove->Find("tree"));
  const auto unit = [&] {
    return ReferenceRiverReflectionGroups::GroupRootOf(*crown).Owner().name;
  };

  // The two sprites are 1.9 apart in x, and the 9 in y does not count. Close together, the grove
  // stays one unit; at 2.1 it falls apart into its children.
  const Ref<SpriteRenderer> neighbour = Square({1.9, 9}, grove);
  EXPECT_EQ(unit(), "grove");
  neighbour->GetTransform().SetPosition({2.1, 0, 0});
  EXPECT_EQ(unit(), "tree");
  group->Unit = SBSArtSortUnitMode::KeepWhole;
  // Without a descent into containers, the unit is the direct child of the group.
  group->ContainerDescend = 0;
  EXPECT_EQ(unit(), "container");
  group->Unit = SBSArtSortUnitMode::SplitChildren;
  EXPECT_EQ(unit(), "square");
}

}  // namespace
