/*
 * Puts single widgets into a small tree and checks their geometry, text, hits and drawn colours. A
 * test describes the components in JSON, changes them, lets a frame pass where layout or meshes
 * have to follow, and then reads the result. The fixture names its canvas Canvas and the child
 * Widget, and the lookups by path rely on those names.
 */
#include <map>
#include <set>

#include "engine/base/scope_guard.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "support/canvas_test.h"
#include "support/drawing.h"
#include "ui/red_dot.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/image_fill_slider.h"
#include "ui/widgets/prop_libraries.h"
#include "ui/widgets/rect_transform_follower.h"
#include "ui/widgets/safe_area_fitter.h"
#include "ui/widgets/simple_shake.h"
#include "ui/widgets/sliced_filled_image.h"
#include "ui/widgets/string_properties.h"
#include "ui/widgets/text_widgets.h"
#include "ui/widgets/ui_clip_gradient.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using testing::ElementsAre;

class WidgetsTest : public Testing::CanvasTest {
 public:
  /// A canvas whose one child, 100 by 60 in the lower left corner, has the components.
  template <class T>
  Ref<T> ShowWidget(const Pieces& components) {
    Show({Box("Widget", {0, 0, 100, 60}, components)});
    return Get<T>("Canvas/Widget");
  }

  void SeeThroughUiCamera(const std::string& canvas) {
    Get<Canvas>(canvas)->mode = CanvasMode::Camera;
    UIExtensions::SetCanvasUICamera(*Get<Canvas>(canvas));
    Step();
  }

  static bool IsHit(Vec2 position) {
    return !GraphicRaycaster::RaycastAll({.position = position}).empty();
  }

  /// Writes a picture of one colour, 50 by 50, and answers the JSON that refers to it.
  std::string SolidTexture(const std::string& color) const {
    const std::string name = color.substr(1) + ".svg";
    WriteDrawnSvg(name, R"(<svg width="50" height="50"><rect width="50" height="50" fill=")" +
                            color + R"("/></svg>)");
    return '"' + name + '"';
  }

  /// 50 by 50 with borders of 20; its upper left corner is clear.
  static std::shared_ptr<Sprite> Frame() {
    Image image({50, 50}, {255, 255, 255, 255});
    for (int i = 0; i < 100; ++i) image.At(i % 10, 40 + i / 10).a = 0;
    return Sprite::Create(Texture::Create(image), {}, {}, 100, Vec4(20));
  }
};

// A provider in memory whose Set plays the part of a changed count. Callbacks are kept in a set
// with their key, so one pair is held once and Unregister needs the same key and callback that
// were registered.
class Counts : public IRedDotProvider {
 public:
  std::map<std::string, int> counts;
  std::set<std::pair<std::string, Callback>> callbacks;

  void Set(const std::string& key, int count) {
    // Stored before the callbacks run, so one that asks GetCount sees the new value. A callback
    // must not unregister itself here, as that would invalidate the iterator of the loop.
    counts[key] = count;
    for (const auto& [its, callback] : callbacks) {
      if (its == key) (*callback)(count);
    }
  }
  int GetCount(const std::string& key) override { return counts[key]; }
  void Register(const std::string& key, const Callback& one) override {
    callbacks.emplace(key, one);
  }
  void Unregister(const std::string& key, const Callback& one) override {
    callbacks.erase({key, one});
  }
};

TEST_F(WidgetsTest, APanelKeepsOutOfTheNotchOnceThereAreCameras) {
  // The canvas is scaled by 1.5. The left gives 44 / 1.5 = 29.333, the bottom 30 / 1.5 = 20 and
  // the top (2001 - 1941) / 1.5 = 40. The right has no notch but gets the left margin as well,
  // which keeps the panel centred.
  host.screen = {.size = {1125, 2001}, .safeArea = {44, 30, 1081, 1911}};
  const auto fitter = ShowWidget<SafeAreaFitter>({R"({"type": "SafeAreaFitter"})"});
  EXPECT_EQ(Logged("SafeArea"), 0);

  InitCameras();
  fitter->SafeArea(true, false);
  EXPECT_THAT(fitter->GetRect().OffsetMin(), IsNear(Vec2(29.333F, 20)));
  EXPECT_THAT(fitter->GetRect().OffsetMax(), IsNear(Vec2(-29.333F, -40)));
  EXPECT_EQ(Logged("\nx 44-1125 y 30-1941 \nw 1125 h 2001 \nleft 29.33"), 1);
  fitter->SafeArea(false, true);
  EXPECT_THAT(fitter->GetRect().OffsetMax(), IsNear(Vec2(0, 0)));
}

TEST_F(WidgetsTest, AFollowerOnACameraCanvasStaysOverItsTargetOnAnOverlay) {
  InitCameras();
  Show({Box("Target", {100, 200, 20, 20})});
  Show(
      {R"({"name": "Hand", "components": [{"type": "RectTransform"}, {"type": "RectTransformFollower"}]})"},
      "Guide");
  SeeThroughUiCamera("Guide");
  const auto follower = Get<RectTransformFollower>("Guide/Hand");
  const auto target = Get<RectTransform>("Canvas/Target");
  follower->SetTarget(target, {5, 0});
  target->SetAnchoredPosition({300, 400});
  Step();
  EXPECT_THAT(ScreenRect("Guide/Hand"), IsRect(255, 350, 100, 100));

  follower->ClearTarget();
  target->SetAnchoredPosition({});
  Step();
  EXPECT_THAT(ScreenRect("Guide/Hand"), IsRect(255, 350, 100, 100));
}

TEST_F(WidgetsTest, ABubbleFollowsItsTextWithinTheFrame) {
  Show({Box(
      "Column", {0, 0, 220, 400}, {R"({"type": "StackLayout"})"},
      {Box(
          "Bubble", {}, {R"({"type": "TextLayoutElement", "Text": "Text"})"},
          {Box(
              "Text", {},
              {R"({"type": "Label", "fontSize": 20, "wraps": false, "margin": [10, 0, 10, 0]})"})})})});
  // Five characters of 20 come to 100, to which 25 is added, 20 of it margin. Eleven no longer fit
  // on one line, so the width stops at 225 and the second line adds 22 to the height. An empty
  // text keeps 100 by 30.
  const std::vector<std::pair<std::string, Vec2>> cases = {
      {"一二三四五", {125, 30}}, {"一二三四五六七八九十一", {225, 52}}, {"", {100, 30}}};
  for (const auto& [text, size] : cases) {
    Get<Label>("Canvas/Column/Bubble/Text")->SetText(text);
    Step();
    EXPECT_THAT(ScreenRect("Canvas/Column/Bubble").Size(), IsNear(size)) << text;
  }
}

TEST_F(WidgetsTest, AStretchingBarClampsWhatItShowsButNotWhatItStores) {
  const auto bar =
      ShowWidget<ImageFillSlider>({R"({"type": "ImageFillSlider", "SumLength": 200})"});
  bar->StoreFillAmount(1.5F);
  bar->IsVertical = true;
  bar->SetFillAmount(0.25F);
  // The stored 1.5 shows as 1 and makes the width 200; 0.25 of 200 makes the height 50.
  // SetFillAmount only shows, so the stored 1.5 is still there.
  EXPECT_EQ(bar->GetRect().SizeDelta(), Vec2(200, 50));
  EXPECT_EQ(bar->FillAmount(), 1.5F);
}

TEST_F(WidgetsTest, AShakeStaysNearItsRestAndReturnsThere) {
  const auto shake = ShowWidget<SimpleShake>({R"({"type": "SimpleShake", "decreaseFactor": 2})"});
  const auto strayed = [] { return glm::distance(ScreenRect("Canvas/Widget").Min(), Vec2()); };
  // A strength of 8 bounds the distance from the rest position. With a decreaseFactor of 2 the 1 s
  // runs out after 0.5 s, between the two checks.
  shake->StartShake(1, 8);
  StepSeconds(0.4);
  EXPECT_THAT(strayed(), testing::AllOf(testing::Gt(0), testing::Le(8)));
  StepSeconds(0.16);
  EXPECT_FALSE(shake->Running);
  EXPECT_EQ(strayed(), 0);
}

TEST_F(WidgetsTest, TextWidgetsFillTheirLabel) {
  const auto label = ShowWidget<Label>(
      {kLabel, R"({"type": "CapitalizedLabel", "capitalSize": 60})",
       R"({"type": "TextTemplate", "TemplateText": "{0}/{1}"})",
       R"({"type": "StringProperties", "Properties": [{"Name": "n", "Value": "12"},
           {"Name": "n", "Value": "3"}, {"Name": "px", "Value": "12px"}]})"});
  // The first character is cut as a whole, not as a byte. The one-character and the empty text
  // leave the label as the first call set it.
  for (const char* text : {"你好 there", "好", ""}) {
    Get<CapitalizedLabel>("Canvas/Widget")->SetText(text);
  }
  EXPECT_EQ(label->Text(), "<size=60>你</size>好 there");

  Get<TextTemplate>("Canvas/Widget")->SetText({"3", "5"});
  Get<TextTemplate>("Canvas/Widget")->SetText({});
  EXPECT_EQ(label->Text(), "3/5");

  const auto properties = Get<StringProperties>("Canvas/Widget");
  EXPECT_THAT(
      (std::array{properties->GetInt("n"), properties->GetInt("px"), properties->GetInt("x")}),
      ElementsAre(12, 0, 0));
}

TEST_F(WidgetsTest, AClickOnALinkOpensItsAddressThroughTheCanvasesOwnCamera) {
  InitCameras();
  // At 20 units a character five fit into the width of 100, so the link starts with 五 at the end
  // of the first line and goes on with 六 at the start of the second. The first two clicks hit its
  // neighbours 四 and 七.
  ShowWidget<Label>({R"({"type": "Label", "fontSize": 20, "alignment": [0, 1],
                         "text": "一二三四<link=\"https://example.org/a\">五六</link>七"})",
                     R"({"type": "HyperLinkText"})"});
  SeeThroughUiCamera("Canvas");
  std::vector<std::string> opened;
  // The new callback refers to opened. Declared after it, the guard runs before opened is gone and
  // puts the earlier callback back.
  const Engine::ScopeGuard unhook(
      [this, earlier = host.openAddress] { host.openAddress = earlier; });
  host.openAddress = [&](const std::string& address) { opened.push_back(address); };
  ClickAt({70, 50});
  ClickAt({30, 20});
  EXPECT_THAT(opened, testing::IsEmpty());
  ClickAt({90, 50});
  ClickAt({10, 20});  // where it has wrapped
  EXPECT_THAT(opened, ElementsAre("https://example.org/a", "https://example.org/a"));
}

TEST_F(WidgetsTest, LookLibrariesApplyAnIndexWhenItChanges) {
  Show(
      {Box("Icon", {},
           {kImage,
            R"({"type": "ImagePropLibrary", "TargetImages": ["."], "tintColorList": ["#ff0000"]})"}),
       Box("Text", {},
           {kLabel,
            R"({"type": "TextUIPropLibrary", "TargetTexts": ["."], "FontColorList": ["#ff0000", "#00ff00"]})"})});
  const auto image = Get<CanvasImage>("Canvas/Icon");
  const auto images = Get<ImagePropLibrary>("Canvas/Icon");
  EXPECT_EQ(image->GetColor(), Color::Parse("#ff0000"));
  // The image library applies index 0 at once; the text library leaves the label white until its
  // index changes.
  EXPECT_EQ(Get<Label>("Canvas/Text")->GetColor(), Color::White());

  images->SpriteList = {Frame()};
  images->TintColorIndex = 2;
  Get<TextUIPropLibrary>("Canvas/Text")->FontColorIndex = 1;
  Step();
  EXPECT_FALSE(image->GetSprite()) << "index 0 was tried while the list was empty";
  EXPECT_EQ(images->RuntimeColorIndex, 0);
  EXPECT_EQ(Get<Label>("Canvas/Text")->GetColor(), Color::Parse("#00ff00"));

  images->SetEnabled(false);
  images->SetEnabled(true);
  Step();
  EXPECT_EQ(image->GetSprite(), images->SpriteList[0]);
}

TEST_F(WidgetsTest, ASlicedFillCutsItsSlicesAndTheirTexture) {
  const auto bar =
      ShowWidget<SlicedFilledImage>({R"({"type": "SlicedFilledImage", "m_FillAmount": 4})"});
  EXPECT_EQ(bar->fillAmount(), 1);
  bar->SetSprite(Frame());
  struct Case {
    FillDirection direction;
    float amount;
    std::size_t quads;
    Rect drawn;
    Rect uv;
  };
  // The mesh runs from -50 to 50 and -30 to 30, and borders of 20 in a picture of 50 put the uv
  // cuts at 0.4 and 0.6. Right 0.1 is 10 wide: one column of 3 quads, uv 10 / 50 = 0.2. Up 0.75 is
  // 45 high: two full rows and 5 of the third, uv 0.6 + 5 / 50 = 0.7.
  const std::vector<Case> cases = {
      {FillDirection::Right, 0.1F, 3, {-50, -30, 10, 60}, {0, 0, 0.2F, 1}},
      {FillDirection::Left, 0.5F, 6, {0, -30, 50, 60}, {0.5F, 0, 0.5F, 1}},
      {FillDirection::Up, 0.75F, 9, {-50, -30, 100, 45}, {0, 0, 1, 0.7F}},
      {FillDirection::Down, 0.25F, 3, {-50, 15, 100, 15}, {0, 0.7F, 1, 0.3F}}};
  for (const auto& [direction, amount, quads, drawn, uv] : cases) {
    SCOPED_TRACE(EnumName(direction));
    bar->SetFillDirection(direction);
    bar->SetFillAmount(amount);
    Step();
    const std::vector<Vertex>& vertices = bar->GetMesh().vertices;
    ASSERT_EQ(vertices.size(), quads * 4);
    // Of the four vertices of a quad the first is its lower left and the third its upper right, so
    // these two corners span all that is drawn.
    const Vertex& last = vertices[vertices.size() - 2];
    EXPECT_THAT(Vec2(vertices[0].position), IsNear(drawn.Min()));
    EXPECT_THAT(Vec2(last.position), IsNear(drawn.Max()));
    EXPECT_THAT(vertices[0].uv, IsNear(uv.Min()));
    EXPECT_THAT(last.uv, IsNear(uv.Max()));
  }

  const auto quadsAt = [&](float amount) {
    bar->SetFillAmount(amount);
    Step();
    return bar->GetMesh().vertices.size() / 4;
  };
  bar->SetFillCenter(false);
  EXPECT_EQ(quadsAt(1), 8);
  EXPECT_EQ(quadsAt(0.0005F), 0);
  bar->SetOverrideSprite(Sprite::Create(Texture::White()));
  EXPECT_EQ(quadsAt(0.5F), 1);
  bar->SetPixelsPerUnitMultiplier(0);
  EXPECT_FLOAT_EQ(bar->Measure(Horizontal).preferred, 100);
}

TEST_F(WidgetsTest, ASlicedFillLeavesOutWhatWasTrimmedOffItsSprite) {
  // 50 by 50 before the trimming. Without a border the padding stretches; with one it does not.
  const std::vector<std::pair<std::string, Rect>> cases = {
      {"[0, 0, 0, 0]", {-30, -24, 35, 42}}, {"[20, 20, 20, 20]", {-40, -25, 42.5F, 45}}};
  // The padding is left 10, bottom 5, right 5, top 10. Without a border it scales with the widget:
  // 10 * 2 = 20 on the left, 5 * 1.2 = 6 below, and half of the remaining 70 is 35. With a border
  // it keeps its size: half of 100 - 15 is 42.5.
  for (const auto& [border, drawn] : cases) {
    SCOPED_TRACE(border);
    const auto bar = ShowWidget<SlicedFilledImage>(
        {R"({"type": "SlicedFilledImage", "m_FillAmount": 0.5, "m_Sprite": {"texture": )" +
         SolidTexture("#ffffff") + R"(, "rect": [0, 0, 35, 35], "padding": [10, 5, 5, 10],
         "border": )" +
         border + "}}"});
    const std::vector<Vertex>& vertices = bar->GetMesh().vertices;
    EXPECT_THAT(Vec2(vertices.at(0).position), IsNear(drawn.Min()));
    EXPECT_THAT(Vec2(vertices.at(vertices.size() - 2).position), IsNear(drawn.Max()));
    EXPECT_THAT(vertices.at(0).uv, IsNear(Vec2(0, 0)));
    EXPECT_THAT(Vec2(bar->sprite()->LocalBounds().min), IsNear(Vec2(-0.15F, -0.2F)));
    // The next round shows a canvas of the same name, so this one has to be gone before that is
    // looked up.
    Find("Canvas")->Destroy();
    Step();
  }
}

TEST_F(WidgetsTest, ASlicedFillTakesItsAlphaFromTheSpritesAlphaTexture) {
  Testing::HeadlessScreen screen({750, 1334});
  Show({Box("Back", {0, 0, 100, 60}, {R"({"type": "CanvasImage", "color": "#0000ff"})"}),
        Box("Bar", {0, 0, 100, 60},
            {R"({"type": "SlicedFilledImage", "m_Sprite": {"texture": )" + SolidTexture("#ff0000") +
             R"(, "alphaTexture": )" + SolidTexture("#400000") + "}}"})});
  // The red of the alpha texture, hex 40, is the opacity: red becomes 40 and blue keeps ff - 40 =
  // bf.
  EXPECT_THAT(screen.Capture().At(50, 30), IsColor("#4000bf"));

  Get<SlicedFilledImage>("Canvas/Bar")->SetOverrideSprite(Frame());
  Step();
  EXPECT_EQ(Get<SlicedFilledImage>("Canvas/Bar")->material(), Material::Default());
  EXPECT_THAT(screen.Capture().At(50, 30), IsColor("#ffffff"));
}

TEST_F(WidgetsTest, WithAThresholdASlicedFillIsHitOnlyWhereItShows) {
  const auto bar =
      ShowWidget<SlicedFilledImage>({R"({"type": "SlicedFilledImage", "m_FillAmount": 0.25})"});
  bar->SetSprite(Frame());
  // A quarter of 100 is filled, so 22 lies inside and 28 outside; 5, 55 falls into the clear
  // corner. Without a threshold the whole rectangle is hit.
  const auto hits = [] { return std::array{IsHit({22, 30}), IsHit({28, 30}), IsHit({5, 55})}; };
  EXPECT_THAT(hits(), ElementsAre(true, true, true));
  bar->alphaHitTestMinimumThreshold = 0.5F;
  EXPECT_THAT(hits(), ElementsAre(true, false, false));

  // The pixels of a render target cannot be read for the hit test, so even the corner counts as
  // hit and the reason is logged.
  bar->SetSprite(Sprite::Create(Texture::CreateRenderTarget({4, 4})));
  EXPECT_TRUE(IsHit({5, 55}));
  EXPECT_EQ(Logged("whose sprite texture cannot be read. "), 1);
}

TEST_F(WidgetsTest, ASlicedFillAppearsWhenItsAtlasComes) {
  const auto bar = ShowWidget<SlicedFilledImage>(
      {R"({"type": "SlicedFilledImage", "m_Sprite": {"atlas": "icons"}})"});
  EXPECT_TRUE(bar->GetMesh().vertices.empty());
  SpriteAtlas atlas;
  atlas.name = "icons";
  atlas.texture = Frame()->GetTexture();
  atlas.Register();
  Step();
  EXPECT_EQ(bar->GetMesh().pieces.at(0).texture, atlas.texture);
}

TEST_F(WidgetsTest, AnEmptyGraphicDrawsNothingButIsHit) {
  EXPECT_TRUE(ShowWidget<Graphic>({R"({"type": "EmptyGraphic"})"})->GetMesh().vertices.empty());
  EXPECT_TRUE(IsHit({50, 30}));
}

TEST_F(WidgetsTest, AClipGradientFillsTheChannelsOnWhicheverCanvasItIs) {
  const auto image =
      ShowWidget<Graphic>({kImage, R"({"type": "UIClipGradient", "clipLeft": 1, "clipRight": 2,
      "clipTop": 3, "clipBottom": 4, "gradientDir": "FadeTop", "gradientEnd": 0.75})"});
  const VertexChannels upperLeft = image->GetMesh().channels.at(1);
  EXPECT_THAT((std::array{upperLeft.uv1, upperLeft.uv2, upperLeft.uv3}),
              ElementsAre(Vec4(1, 4, 2, 3), Vec4(3, 0.5F, 1, 0.75F), Vec4(0, 1, 0, 0)));

  image->Owner().SetParent(Show({}, "Other"));
  // Changing the parent must make the new canvas provide the channels too, or the clip data would
  // be lost there.
  EXPECT_TRUE(Get<Canvas>("Canvas")->providesChannels && Get<Canvas>("Other")->providesChannels);
  Get<UIClipGradient>("Other/Widget")->SetEnabled(false);
  Step();
  EXPECT_TRUE(image->GetMesh().channels.empty());
}

TEST_F(WidgetsTest, ARedDotFollowsItsCountWhileItIsEnabled) {
  const auto node =
      Spawn(R"({"components": [{"type": "RedDotNode", "key": "mail", "redDotObj": "Dot"}],
                              "children": [{"name": "Dot", "active": false}]})")
          ->GetComponent<RedDotNode>();
  const auto counts = std::make_shared<Counts>();
  const auto shownAt = [&](int count) {
    return counts->Set("mail", count), node->redDotObj->ActiveSelf();
  };
  RedDotBridge::Provider = counts;
  EXPECT_FALSE(shownAt(2)) << "it was enabled before there was a provider";

  // The node looks for the provider when it is enabled, so it registers now and shows the stored
  // count of 2.
  node->SetEnabled(false);
  node->SetEnabled(true);
  EXPECT_TRUE(node->redDotObj->ActiveSelf());
  EXPECT_FALSE(shownAt(-1));

  // The node registered under mail. It must unregister under that key even though key has changed,
  // or its callback would stay behind.
  node->key = "other";
  node->SetEnabled(false);
  EXPECT_FALSE(shownAt(1));
  EXPECT_TRUE(counts->callbacks.empty());
}

}  // namespace
