#include "engine/content/asset_source.h"
#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "support/drawing.h"

namespace {

using namespace Engine;
using testing::ElementsAre;

class FrameTest : public Testing::EngineTest {
 public:
  FrameTest() { host.app.sortingLayers = {"Back", "Default", "Front"}; }

  /// A sprite that is known in the draw list by `mark`, which it carries as its red.
  Ref<SpriteRenderer> Dot(int mark, int order = 0, const Ref<SceneObject>& parent = {}) const {
    const Ref<SpriteRenderer> dot =
        SceneObject::Create("dot", parent)->AddComponent<SpriteRenderer>();
    dot->sprite = sprite;
    dot->color.r = static_cast<float>(mark);
    dot->sortingOrder = order;
    return dot;
  }

  static Ref<SortingGroup> Group(int order, const Ref<SceneObject>& parent = {}) {
    const Ref<SortingGroup> group =
        SceneObject::Create("group", parent)->AddComponent<SortingGroup>();
    group->sortingOrder = order;
    return group;
  }

  std::vector<int> DrawnMarks() {
    BuildFrame(list);
    std::vector<int> marks;
    for (std::size_t i = 0; i < list.Vertices().size(); i += 4) {
      marks.push_back(static_cast<int>(list.Vertices()[i].color.r));
    }
    return marks;
  }

  Ref<Camera> camera = SceneObject::Create("camera")->AddComponent<Camera>();
  std::shared_ptr<Sprite> sprite = Sprite::Create(Texture::Create(Image({100, 100})));
  DrawList list;
};

TEST_F(FrameTest, OrdersByLayerThenOrderThenDepthThenAge) {
  Dot(7, INT32_MIN)->sortingLayer = SortingLayer::Named("Front");
  Dot(6, 70'000);
  const Ref<SpriteRenderer> older = Dot(4);
  Dot(5);
  Dot(3)->GetTransform().SetPosition({0, 0, 50});
  Dot(2, -70'000)->sortingLayer = SortingLayer::Named("no such layer");
  Dot(1, INT32_MAX)->sortingLayer = SortingLayer::Named("Back");
  older->SetEnabled(false);
  older->SetEnabled(true);
  EXPECT_THAT(DrawnMarks(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
}

TEST_F(FrameTest, AGroupTakesOnePlaceForAllWithinIt) {
  const Ref<SortingGroup> outer = Group(10);
  const Ref<SortingGroup> inner = Group(5, outer->Owner());
  Dot(6, 11);
  Dot(5, 6, outer->Owner());
  Dot(4, 900, inner->Owner());
  Dot(3, -900, SceneObject::Create("between", inner->Owner()));
  Dot(2, 4, outer->Owner());
  Dot(1, 9);
  EXPECT_THAT(DrawnMarks(), ElementsAre(1, 2, 3, 4, 5, 6));

  inner->SetEnabled(false);
  EXPECT_THAT(DrawnMarks(), ElementsAre(1, 3, 2, 5, 4, 6));
  outer->SetEnabled(false);
  EXPECT_THAT(DrawnMarks(), ElementsAre(3, 2, 5, 1, 6, 4));
}

TEST_F(FrameTest, LeavesOutWhatTheCameraDoesNotSee) {
  camera->cullingMask = {1};
  camera->GetTransform().SetPosition({100, 0, -10});
  Dot(1)->GetTransform().SetPosition({100, 5.4, 0});
  Dot(2)->GetTransform().SetPosition({100, 5.6, 0});
  Dot(3);
  Dot(4, 0, camera->Owner())->Owner().layer = 1;
  Dot(5, 0, camera->Owner())->Owner().SetActive(false);
  EXPECT_THAT(DrawnMarks(), ElementsAre(1));
}

TEST_F(FrameTest, AnOverlayCameraDrawsOnlyFromAStackAndAfterItsBase) {
  const Ref<Camera> overlay = Spawn(R"({"components": [
      {"type": "Camera", "role": "Overlay", "priority": -1, "cullingMask": ["UI"]}]})")
                                  ->GetComponent<Camera>();
  camera->cullingMask = {1};
  Dot(2, -5)->Owner().layer = LayerByName("UI");
  Dot(1, 5);
  EXPECT_THAT(DrawnMarks(), ElementsAre(1));

  camera->stack = {overlay};
  EXPECT_THAT(DrawnMarks(), ElementsAre(1, 2));
  EXPECT_FALSE(list.Passes()[1].clear);
  EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(FrameTest, BatchesNeighboursThatShareTextureMaterialAndProperties) {
  std::vector<Ref<SpriteRenderer>> dots(8);
  for (auto& dot : dots) dot = Dot(1);
  const auto batches = [&] {
    BuildFrame(list);
    return list.BatchCount();
  };
  EXPECT_EQ(batches(), 1);
  dots[1]->sprite = Sprite::Create(Texture::White());
  EXPECT_EQ(batches(), 3);
  dots[7]->SetMaterial(Material::Create(nullptr));
  EXPECT_EQ(batches(), 4);
  for (const int i : {3, 4}) dots[i]->propertyBlock.Set("_Color", Color::Black());
  EXPECT_EQ(batches(), 6);
}

TEST_F(FrameTest, ABrokenMeshIsReportedAndStopsNothingElse) {
  Spawn(R"({"components": [{"type": "MeshRenderer"}, {"type": "MeshFilter",
      "mesh": {"vertices": [{}, {}, {}], "subMeshes": [[0, 1, 3]]}}]})");
  Dot(1);
  EXPECT_THAT(DrawnMarks(), ElementsAre(1));
  EXPECT_EQ(Logged("OutOfRange"), 1);
}

TEST_F(FrameTest, ACameraConvertsBetweenScreenAndWorld) {
  host.screen.size = {200, 100};
  camera->GetTransform().SetPosition({3, 4, -10});
  camera->GetTransform().SetLocalScale(Vec3(7));
  EXPECT_THAT(camera->ScreenToWorldPoint({200, 0}), IsNear(Vec3(13, -1, -10)));

  camera->GetTransform().SetLocalRotation({0, 0, 90});
  EXPECT_THAT(camera->WorldToScreenPoint({3, 6, 0}), IsNear(Vec2(120, 50)));
  EXPECT_THAT(camera->ViewportPointToRay({0.6, 0.5}).origin, IsNear(Vec3(3, 6, -10)));
}

using SpriteTest = Testing::EngineTest;

TEST_F(SpriteTest, ItsSizeInTheWorldDoesNotDependOnHowDenselyAnSvgIsDrawn) {
  WriteDrawnSvg("art.svg", R"(<svg width="40" height="20">
      <rect x="20" width="20" height="10" fill="#ff8000"/></svg>)",
                {4});
  WriteResource("dense.json", R"({"texture": {"file": "./art.svg", "density": 4},
      "rect": [20, 0, 20, 20], "pivot": [0.5, 0], "border": [1, 2, 3, 4], "pixelsPerUnit": 10})");

  const auto dense = BuiltInResources().Load<Sprite>("dense");
  EXPECT_EQ(dense->TextureRect(), (Rect{80, 0, 80, 80}));
  EXPECT_EQ(dense->UvRect(), (Rect{0.5, 0, 0.5, 1}));
  EXPECT_EQ(dense->Border() / dense->PixelsPerUnit(), Vec4(1, 2, 3, 4) / 10.0F);
  EXPECT_EQ(dense->LocalBounds(), (Bounds{{-1, 0, 0}, {1, 2, 0}}));

  const auto plain = BuiltInResources().Load<Sprite>("art.svg");
  EXPECT_THAT(plain->LocalBounds().Size(), IsNear(Vec3(0.4, 0.2, 0)));
  const Texture& texture = *plain->GetTexture();
  EXPECT_THAT(texture.Pixels().At(79, 39), IsColor("#ff8000"));
  EXPECT_THAT(texture.Pixels().At(0, 0), IsColor("#ff800000")) << "no dark fringe";
  EXPECT_NEAR(texture.SampleBilinear({0.5, 0.75}).a, 0.5, 0.01);
}

TEST_F(SpriteTest, GetsItsTextureWhenItsAtlasIsRegistered) {
  WriteResource("icons.png", Image({8, 4}).EncodePng());
  WriteResource("icons.json", R"({"type": "SpriteAtlas", "texture": "./icons.png",
                                  "sprites": {"coin": {"rect": [4, 0, 4, 4]}}})");
  WriteResource("late.json", R"({"atlas": "icons", "rect": [0, 0, 2, 4]})");
  EXPECT_EQ(BuiltInResources().Load<Sprite>("icons#coin")->UvRect(), (Rect{0.5, 0, 0.5, 1}));

  const auto late = BuiltInResources().Load<Sprite>("late");
  const auto atlas = BuiltInResources().Load<SpriteAtlas>("icons");
  EXPECT_FALSE(late->GetTexture());
  atlas->Register();
  EXPECT_TRUE(atlas->CanServe(*late));
  EXPECT_EQ(late->UvRect(), (Rect{0, 0, 0.25, 1}));
}

TEST_F(SpriteTest, BadImagesAndUnreadableTexturesAreErrors) {
  for (const char* bytes :
       {"", "\x89PNG and no more", "<svg></svg>", R"(<svg width="20000" height="1"></svg>)"}) {
    WriteResource("bad.png", bytes);
    EXPECT_ERROR(BuiltInResources().Load<Sprite>("bad.png"), Content, "bad.png: bad image");
  }
  WriteResource("dot.png", Image({1, 1}).EncodePng());
  WriteResource("sealed.json", R"({"file": "./dot.png", "readable": false})");
  EXPECT_ERROR(BuiltInResources().Load<Texture>("sealed")->Pixels(), InvalidOperation, "readable");
}

}  // namespace
