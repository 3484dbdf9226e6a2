/*
 * Draws small scenes through a camera and checks single pixels of the result. The fixture sets up
 * the camera so that one world unit is one pixel, which lets the rectangles given to `Cover` and
 * the coordinates read from `screen.Capture()` be the same numbers. A test builds its objects
 * first and then captures; a change made after a capture shows only in the next one. Where nothing
 * is drawn, the tests expect black.
 */
#include "engine/content/asset_source.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "support/drawing.h"

namespace {

using namespace Engine;

constexpr Color32 kRed = {255, 0, 0, 255};
constexpr Color32 kBlue = {0, 0, 255, 255};

/// The camera shows the world from (0, 0) to (40, 40), a pixel to the unit.
class PixelsTest : public Testing::EngineTest {
 public:
  PixelsTest() {
    // `orthographicSize` is half the height of the view, so 20 about a centre at y = 20 reaches
    // from 0 to 40. The screen is square, so x has the same range.
    Spawn(R"({"position": [20, 20], "components": [{"type": "Camera", "orthographicSize": 20}]})");
  }

  template <class T = SpriteRenderer>
  static Ref<T> Cover(Rect area, const std::shared_ptr<Texture>& texture = Texture::White(),
                      const Ref<SceneObject>& parent = {}) {
    // The sprite has its pivot at the lower left and one texel to the unit, so scaling by area
    // over texture size makes it fill `area` exactly. A texture of 2 by 1 over 40 by 40 is scaled
    // by (20, 40), and its left texel fills x from 0 to 19. Position and scale are local, so
    // `area` is in world units only under a parent that is itself not moved or scaled.
    const Ref<T> renderer = SceneObject::Create("cover", parent)->AddComponent<T>();
    renderer->sprite = Sprite::Create(texture, {}, {0, 0}, 1);
    renderer->GetTransform().SetLocalPosition({area.Min(), 0});
    renderer->GetTransform().SetLocalScale({area.Size() / Vec2(texture->Size()), 1});
    return renderer;
  }

  /// One texel beside another.
  static std::shared_ptr<Texture> Halves(Color32 left, Color32 right) {
    // Both texels start as `left` and the second is overwritten. Nearest filtering keeps the edge
    // between them hard when the texture is stretched; blended texels would tint pixels on either
    // side of it.
    Image image({2, 1}, left);
    image.At(1, 0) = right;
    auto texture = Texture::Create(image);
    texture->filter = TextureFilter::Nearest;
    return texture;
  }

  Testing::HeadlessScreen screen{{40, 40}};
};

TEST_F(PixelsTest, BlendsFlipsAndShowsAnEditedTexture) {
  const auto texture = Halves(kRed, kBlue);
  // Flipping mirrors about the pivot at x = 40, so the sprite lands on 0 to 40 rather than 40 to
  // 80, with its right, blue texel now at the left.
  const Ref<SpriteRenderer> flipped = Cover({40, 0, 40, 40}, texture);
  flipped->flipX = true;
  // Covers the upper half only. Green at half alpha over red gives about 128 in both channels,
  // hence #808000 at (35, 35), while (5, 5) stays untouched.
  Cover({0, 20, 40, 20})->propertyBlock.Set("_Color", Color{0, 1, 0, 0.5});
  EXPECT_THAT(screen.Capture().At(5, 5), IsColor("#0000ff"));
  EXPECT_THAT(screen.Capture().At(35, 35), IsColor("#808000"));

  texture->EditPixels([](Image& image) { image.At(1, 0) = kRed; });
  EXPECT_THAT(screen.Capture().At(5, 5), IsColor("#ff0000"));
}

TEST_F(PixelsTest, AMaskActsByItsAlphaAndOnlyWithinItsGroup) {
  const Ref<SceneObject> group = SceneObject::Create("group");
  group->AddComponent<SortingGroup>();
  // The left half of the mask is opaque and the right half is clear, so only x below 20 counts as
  // inside it.
  Cover<SpriteMask>({0, 0, 40, 40}, Halves(kRed, {}), group);
  Cover({0, 0, 40, 10}, Texture::White(), group)->maskInteraction =
      MaskInteraction::VisibleInsideMask;
  Cover({0, 10, 40, 10}, Texture::White(), group)->maskInteraction =
      MaskInteraction::VisibleOutsideMask;
  Cover({0, 20, 40, 10})->maskInteraction = MaskInteraction::VisibleInsideMask;
  Cover({0, 30, 40, 10})->maskInteraction = MaskInteraction::VisibleOutsideMask;
  // Samples each of the four strips once in the left half and once in the right, writing '#' where
  // the strip shows.
  const auto rows = [&] {
    const Image shot = screen.Capture();
    std::string text;
    for (const int y : {5, 15, 25, 35}) {
      for (const int x : {10, 30}) text += shot.At(x, y).r > 0 ? '#' : '.';
      text += ' ';
    }
    return text;
  };
  // The two strips in the group follow its mask: "#." inside and ".#" outside. The two beyond the
  // group have no mask at all, so "inside" shows nowhere and "outside" shows everywhere.
  EXPECT_EQ(rows(), "#. .# .. ## ");

  // A mask that is in no group covers the right half. It reaches the strips in the group too,
  // where it adds to the group's own mask: together they cover everything, giving "##" and "..".
  Cover<SpriteMask>({20, 0, 20, 40});
  EXPECT_EQ(rows(), "## .. .# #. ");
}

TEST_F(PixelsTest, TheMaskOfAGroupThatDrawsNothingDoesNotReachIntoTheNext) {
  for (const float x : {0.0F, 20.0F}) {
    const Ref<SceneObject> group = SceneObject::Create("group");
    group->AddComponent<SortingGroup>();
    Cover<SpriteMask>({x, 0, 20, 40}, Texture::White(), group);
    const Ref<SpriteRenderer> masked = Cover({0, 0, 40, 40}, Texture::White(), group);
    masked->maskInteraction = MaskInteraction::VisibleInsideMask;
    // The sprite of the first group is fully transparent, so that group leaves no pixels but still
    // has a mask over the left half. Were that mask to linger, the second sprite would show at
    // (10, 20) as well.
    masked->color.a = x > 0 ? 1 : 0;
  }
  const Image shot = screen.Capture();
  EXPECT_THAT(shot.At(10, 20), IsColor("#000000"));
  EXPECT_THAT(shot.At(30, 20), IsColor("#ffffff"));
}

/// Shows the colour in its first extra channel, within its clip.
class ClippedOverlay : public Renderer {
 public:
  Bounds LocalBounds() const override { return {{0, 0, 0}, {20, 20, 0}}; }
  bool IsOverlay() const override { return true; }
  void Submit(DrawList& list) override {
    // At 1/20 of a texel to the unit, one texel spans 20 units, in agreement with `LocalBounds`.
    const auto corners = Sprite::Create(Texture::White(), {}, {0, 0}, 1.0F / 20)->Vertices();
    // One entry for each of the four corners. As all are equal, interpolation leaves the shader
    // the same green everywhere.
    const std::vector<VertexChannels> channels(4, {.uv1 = {0, 1, 0, 1}});
    Draw draw = NewDraw();
    draw.vertices = corners;
    draw.triangles = kQuadTriangles;
    draw.channels = channels;
    draw.clip = Rect{10, 20, 10, 10};
    list.Add(draw);
  }
};

// The clip keeps its numbers although the object is scaled by 2: it holds pixels 10 to 19 across
// and 20 to 29 up. The white cover has a sorting order of 1, and the overlay still comes out on
// top of it.
TEST_F(PixelsTest, AnOverlayComesLastWithItsClipAndItsChannels) {
  WriteResource("Shaders/Test/Channel.json", R"({"fragment": "./channel.frag"})");
  WriteResource("Shaders/Test/channel.frag", R"(#version 300 es
      precision mediump float; in vec4 v_uv1; out vec4 color; void main() { color = v_uv1; })");
  const Ref<Renderer> overlay = SceneObject::Create("overlay")->AddComponent<ClippedOverlay>();
  overlay->SetMaterial(Material::Create(Shader::Find("Test/Channel")));
  overlay->GetTransform().SetLocalScale(Vec3(2));
  Cover({0, 0, 40, 40})->sortingOrder = 1;

  const Image shot = screen.Capture();
  EXPECT_THAT(shot.At(10, 20), IsColor("#00ff00"));
  EXPECT_THAT(shot.At(19, 29), IsColor("#00ff00"));
  EXPECT_THAT(shot.At(9, 20), IsColor("#ffffff"));
  EXPECT_THAT(shot.At(19, 30), IsColor("#ffffff"));
}

TEST_F(PixelsTest, AShaderReadsArraysOfVectorsAndOfTexturesAndFloatTexels) {
  // The lower texel is red and the upper one blue. Cut into two layers, the upper row becomes
  // layer 1, which the default of `_Layer` selects.
  Image layers({1, 2}, kRed);
  layers.At(0, 1) = kBlue;
  WriteResource("layers.png", layers.EncodePng());
  WriteResource("mix.frag", R"(#version 300 es
      precision mediump float;
      uniform lowp sampler2DArray _Layers; uniform sampler2D _Field;
      uniform vec4 _Table[3]; uniform float _Layer; out vec4 color;
      void main() {
        color = texture(_Layers, vec3(0, 0, _Layer)) + _Table[2] * texture(_Field, vec2(0)).r;
      })");
  WriteResource("mix.json", R"({"shader": {"fragment": "./mix.frag", "properties": {"_Layer": 1}},
      "properties": {"_Layers": {"file": "./layers.png", "layers": 2}}})");
  const Ref<SpriteRenderer> cover = Cover({0, 0, 40, 40});
  cover->SetMaterial(BuiltInResources().Load<Material>("mix"));
  // Only the last entry is not zero, so the green shows that the whole array arrived. It is
  // multiplied by a texel of 2, beyond what an 8-bit texture holds: 0.25 * 2 = 0.5, or 0x80, where
  // a texel clamped to 1 would give 0x40.
  cover->propertyBlock.Set("_Table", std::vector<Vec4>{{}, {}, {0, 0.25, 0, 0}});
  cover->propertyBlock.Set("_Field", Texture::CreateFloat({1, 1}, {2}));
  EXPECT_THAT(screen.Capture().At(5, 5), IsColor("#0080ff"));
}

TEST_F(PixelsTest, AShaderThatDoesNotCompileIsReportedOnceByItsNameAndDrawsNothing) {
  Cover({0, 0, 40, 40})->SetMaterial(Material::Create(Shader::Create("Broken", "nonsense")));
  WriteResource("fx/glow.frag", "nonsense");
  WriteResource("fx/Glow.json", R"({"shader": {"fragment": "./glow.frag"}})");
  Cover({0, 0, 40, 40})->SetMaterial(BuiltInResources().Load<Material>("fx/Glow"));
  // Captured here and again below, so that a report made on every frame would be counted twice.
  screen.Capture();
  EXPECT_THAT(screen.Capture().At(5, 5), IsColor("#000000"));
  EXPECT_EQ(Logged("the shader \"Broken\" does not compile"), 1);
  EXPECT_EQ(Logged("the shader \"glow\" does not compile"), 1) << "named by its stage's file";
}

TEST_F(PixelsTest, WhatACommandBufferDrawsCanBeShownAsATexture) {
  const auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{.position = {0, 0, 0}},
                     {.position = {1, 0, 0}},
                     {.position = {0, 1, 0}},
                     {.position = {1, 1, 0}}});
  // The two triangles split the unit square along its diagonal. Only the second, the upper right
  // half, is drawn below, so the lower left keeps the clear colour.
  mesh->subMeshes = {{0, 1, 2}, {1, 2, 3}};
  const CommandBuffer buffer{.target = Texture::CreateRenderTarget({16, 16}),
                             .clear = Color{0, 0, 1, 1},
                             .viewProjection = OrthographicProjection({Vec3(0), Vec3(1)}),
                             .draws = {{.mesh = mesh, .subMesh = 1}}};
  // Must run before the capture, since the cover only shows what the target already holds.
  buffer.Execute();
  Cover({0, 0, 40, 40}, buffer.target);

  const Image shot = screen.Capture();
  EXPECT_THAT(shot.At(5, 5), IsColor("#0000ff"));
  EXPECT_THAT(shot.At(35, 35), IsColor("#ffffff"));
}

}  // namespace
