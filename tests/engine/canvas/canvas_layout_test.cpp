/*
 * Builds canvases from JSON, runs frames and checks where the elements end up, as x, y, width and
 * height in screen pixels with y going up. A change to a size, a text or a layout shows in the
 * rectangles after the next step, which is why most checks follow one. Line breaking and rich text
 * are checked as plain functions without a canvas, and one test compares the pixels of a finished
 * picture.
 */
#include <utf8.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/line_breaking.h"
#include "engine/render/camera.h"
#include "support/canvas_test.h"
#include "support/drawing.h"

namespace {

using namespace Engine;
using testing::ElementsAre;

using CanvasLayoutTest = Testing::CanvasTest;

std::string Element(const std::string& fields) {
  return R"({"type": "LayoutElement", )" + fields + "}";
}

// Counts how often its mesh is asked for and adds nothing to it, so a test sees rebuilds apart
// from drawing.
class CountingGraphic : public Graphic {
 public:
  int builds = 0;

 private:
  void PopulateMesh(CanvasMesh& /*mesh*/) override { ++builds; }
};

TEST_F(CanvasLayoutTest, BothKindsOfCanvasFitTheReferenceSizeIntoAnyScreen) {
  const auto canvas = Show({R"({"name": "Bar", "components": [{"type": "RectTransform",
      "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-20, 100]}]})"})
                          ->GetComponent<Canvas>();
  // The bar stretches over the width of 750 less 20, and hangs from the top: 1334 - 100 = 1234.
  EXPECT_THAT(ScreenRect("Canvas/Bar"), IsRect(10, 1234, 730, 100));

  host.screen.size = {1000, 667};
  Step();
  // The scale is the smaller of 1000 / 750 and 667 / 1334, which is 0.5. The canvas is then 2000
  // units wide, so the bar takes (2000 - 20) * 0.5 = 990 pixels.
  EXPECT_THAT(ScreenRect("Canvas/Bar"), IsRect(5, 617, 990, 50));

  canvas->mode = CanvasMode::Camera;
  canvas->worldCamera =
      Spawn(R"({"position": [9, 4], "components": [{"type": "Camera"}]})")->GetComponent<Camera>();
  Step();
  EXPECT_THAT(ScreenRect("Canvas/Bar"), IsRect(5, 617, 990, 50));
  // The camera stands at y = 4 and sees 5 units up from there, so the bar's top edge meets the top
  // of the view.
  EXPECT_NEAR(Get<RectTransform>("Canvas/Bar")->WorldRect().Max().y, 4 + 5, 1e-3);
}

TEST_F(CanvasLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  Show({Box("Panel", {0, 0, 200, 200}, {}, {Box("Dot", {0, 0, 10, 10})})});
  const auto dot = Get<RectTransform>("Canvas/Panel/Dot");
  dot->GetTransform().SetLocalPosition({0, 50, 0});
  // The local position counts from the middle of the panel, (100, 100), and the anchored one from
  // its lower left corner.
  EXPECT_THAT(dot->AnchoredPosition(), IsNear(Vec2(100, 150)));

  Step();
  Get<RectTransform>("Canvas/Panel")->SetOffsets({0, 0}, {600, 400});
  // The panel's middle moves to (300, 200), but the dot keeps its anchored position of (100, 150),
  // less half its size of 10.
  EXPECT_THAT(ScreenRect("Canvas/Panel/Dot"), IsRect(95, 145, 10, 10));
}

TEST_F(CanvasLayoutTest, AStackSharesSpareRoomShrinksAndSkipsWhatIsOff) {
  Show({Box(
      "Row", {0, 0, 500, 100},
      {R"({"type": "StackLayout", "direction": "Horizontal", "padding": 10, "spacing": 20, "stretch": true})"},
      {Box("A", {}, {Element(R"("min": [50, 0], "preferred": [100, 0])")}),
       Box("Free", {1, 2, 3, 4}, {Element(R"("ignoreLayout": true)")}),
       Box("B", {}, {Element(R"("preferred": [150, 0], "flexible": [1, 0])")})})});
  // Padding and spacing leave 500 - 20 - 20 = 460. The preferred widths take 250 of that, and the
  // spare 210 goes to B, the one flexible child: 150 + 210 = 360.
  EXPECT_THAT(ScreenRect("Canvas/Row/A"), IsRect(10, 10, 100, 80));
  EXPECT_THAT(ScreenRect("Canvas/Row/B"), IsRect(130, 10, 360, 80));
  EXPECT_THAT(ScreenRect("Canvas/Row/Free"), IsRect(1, 2, 3, 4));

  Get<RectTransform>("Canvas/Row")->SetOffsets({0, 0}, {190, 100});  // halfway to the minimum
  Step();
  // Now 150 is left, between the minimum of 50 + 0 and the preferred 250. Each child gets half of
  // its own way up: A 50 + 25, B 0 + 75.
  EXPECT_THAT(ScreenRect("Canvas/Row/A"), IsRect(10, 10, 75, 80));
  EXPECT_THAT(ScreenRect("Canvas/Row/B"), IsRect(105, 10, 75, 80));

  Find("Canvas/Row/A")->SetActive(false);
  Step();
  // A child that is switched off takes no spacing either, so B gets 190 - 20 = 170.
  EXPECT_THAT(ScreenRect("Canvas/Row/B"), IsRect(10, 10, 170, 80));
}

TEST_F(CanvasLayoutTest, AFittedPanelFollowsItsWrappedTextAndItsGridInOneFrame) {
  Show({Box(
      "Panel", {0, 600, 120, 0},
      {R"({"type": "StackLayout", "stretch": true})", R"({"type": "SizeFitter", "height": true})"},
      {Box("Text", {}, {R"({"type": "Label", "fontSize": 20})"}),
       Box("Grid", {}, {R"({"type": "GridLayout", "cellSize": [50, 30], "spacing": [10, 4]})"},
           {Box("0", {}), Box("1", {}), Box("2", {})})})});
  // The empty text has no height, and two cells of 50 with a gap of 10 fit into 120, so the grid
  // needs two rows: 30 + 4 + 30 = 64. The panel grows both ways from y = 600, hence 568.
  EXPECT_THAT(ScreenRect("Canvas/Panel"), IsRect(0, 568, 120, 64));
  EXPECT_THAT(ScreenRect("Canvas/Panel/Grid/1"), IsRect(60, 602, 50, 30));
  EXPECT_THAT(ScreenRect("Canvas/Panel/Grid/2"), IsRect(0, 568, 50, 30));

  Get<Label>("Canvas/Panel/Text")->SetText("一二三四五六七八九十一二三");  // three lines of 26
  Step();
  // Six characters of 20 fit a line of 120, so 13 take three lines: 78 + 64 = 142, and 600 - 71 =
  // 529.
  EXPECT_THAT(ScreenRect("Canvas/Panel"), IsRect(0, 529, 120, 142));
}

TEST_F(CanvasLayoutTest, AMeshIsBuiltOnlyWhenItChanges) {
  Show({Box("Shape", {0, 0, 10, 10}, {R"({"type": "CanvasGroup"})"})});
  const auto shape = Find("Canvas/Shape")->AddComponent<CountingGraphic>();
  Step();
  shape->GetRect().SetAnchoredPosition({40, 40});
  shape->SetColor(Color::White());
  Get<CanvasGroup>("Canvas/Shape")->alpha = 0.5F;
  Step(3);
  // The first step builds the mesh. Moving the shape, setting it to white and fading its group do
  // not build it again.
  EXPECT_EQ(shape->builds, 1);

  shape->GetRect().SetSizeDelta({20, 20});
  shape->SetColor(Color::Black());
  Step(3);
  // The new size and the new colour come in the same frame and share one build.
  EXPECT_EQ(shape->builds, 2);
}

TEST(LineBreakingTest, BreaksWhereTheLanguageAllows) {
  const auto lines = [](const std::string& text, float width) {
    const std::u32string codes = utf8::utf8to32(text);
    std::vector<MeasuredCharacter> measured;
    // Each character is 1 wide, so a width in the cases below is a number of characters.
    for (const char32_t code : codes) measured.push_back({code, 1});
    std::string broken;
    for (const TextLine& line : BreakLines(measured, width)) {
      broken += utf8::utf32to8(codes.substr(line.begin, line.end - line.begin)) + "|";
    }
    return broken;
  };
  // A space may hang over the end of a line: "one two " has 8 characters in a width of 7. A word
  // longer than a line is cut, a closing mark takes the character before it along to the next
  // line, and even a width of -1 leaves one character to a line.
  const std::vector<std::tuple<std::string, float, std::string>> cases = {
      {"one two three", 7, "one two |three|"},
      {"well-known", 7, "well-|known|"},
      {"a unbreakable", 5, "a |unbre|akabl|e|"},
      {"a\n\nb", 9, "a\n|\n|b|"},
      {"你好世界", 3, "你好世|界|"},
      {"你好世。界", 3, "你好|世。界|"},
      {"你好（世）", 3, "你好|（世）|"},
      {"下载update中", 7, "下载|update中|"},
      {"ab", -1, "a|b|"},
      {"", 5, ""}};
  for (const auto& [text, width, expected] : cases) EXPECT_EQ(lines(text, width), expected);
}

TEST(RichTextTest, TagsNestAndWhatIsNoTagIsText) {
  const RichText text = ParseRichText(
      R"(<size=40><color=#ff0000>a<color="blue">b</color>c</color></size><link="x y">d<sprite name="7"></link>e)",
      10);
  std::vector<std::tuple<float, float, int, int>> looks;
  looks.reserve(text.characters.size());
  for (const StyledCharacter& c : text.characters) {
    // A look is the size, the red part of the colour, the link and the sprite, with -1 for none.
    // The c after the blue b is red again, and the sprite tag counts as a character of its own.
    looks.emplace_back(c.size, c.color ? c.color->r : -1, c.link, c.sprite);
  }
  using Look = std::tuple<float, float, int, int>;
  EXPECT_THAT(looks, ElementsAre(Look(40, 1, -1, -1), Look(40, 0, -1, -1), Look(40, 1, -1, -1),
                                 Look(10, -1, 0, -1), Look(10, -1, 0, 0), Look(10, -1, -1, -1)));
  EXPECT_THAT(text.linkIds, ElementsAre("x y"));
  EXPECT_THAT(text.spriteNames, ElementsAre("7"));

  for (const std::string plain :
       {"1 < 2 > 0", "<size=big>", "<size=1e30>", "<color=#12>", "<b", "\xff"}) {
    // What is no valid tag stays as text, one character for each byte. That also holds for "\xff",
    // which is not valid UTF-8.
    EXPECT_EQ(ParseRichText(plain, 10).characters.size(), plain.size()) << plain;
  }
}

TEST_F(CanvasLayoutTest, DrawsSlicesFadesClipsAndGlyphsWhereTheyBelong) {
  Testing::HeadlessScreen screen({750, 1334});
  Show({Box("Back", {0, 0, 750, 1334}, {R"({"type": "CanvasImage", "color": "#000000"})"}),
        Box("Frame", {0, 0, 100, 50}, {kImage}),
        Box("Window", {200, 0, 50, 50},
            {R"({"type": "ClipRect"})", R"({"type": "CanvasGroup", "alpha": 0.5})"},
            {Box("Wide", {-50, 0, 150, 50}, {kImage})}),
        Box("Text", {300, 0, 200, 130},
            {R"({"type": "Label", "fontSize": 100, "text": "十<color=red>口</color>"})"})});
  Image frame({3, 3}, {255, 0, 0, 255});
  frame.At(1, 1) = {0, 0, 255, 255};
  const auto texture = Texture::Create(frame);
  // Without this, filtering would blend the red edge into the blue middle where the test looks for
  // pure colours.
  texture->filter = TextureFilter::Nearest;
  Get<CanvasImage>("Canvas/Frame")->SetSprite(Sprite::Create(texture, {}, {}, 10, Vec4(1)));
  Step();

  const Image shot = screen.Capture();
  EXPECT_THAT(shot.At(8, 25), IsColor("#ff0000"));
  // The border keeps its width while the middle stretches. Were the whole picture stretched, a
  // third of the box would be red on each side, and so would this point.
  EXPECT_THAT(shot.At(12, 12), IsColor("#0000ff"));
  // The image starts at 200 - 50 = 150, but its window clips it up to 200. At 205 it shows, as
  // white at half strength over black.
  EXPECT_THAT(shot.At(195, 25), IsColor("#000000"));
  EXPECT_THAT(shot.At(205, 25), IsColor("#808080"));
  EXPECT_THAT(shot.At(350, 40), IsColor("#ffffff"));  // the cross's upright
  EXPECT_THAT(shot.At(325, 40), IsColor("#000000"));
  EXPECT_THAT(shot.At(450, 65), IsColor("#000000"));  // inside the square
  int red = 0;
  // The row crosses the two uprights of the square. Too few red pixels would mean that strokes are
  // missing, too many that the shape is filled.
  for (int x = 400; x < 500; ++x) red += shot.At(x, 65) == Color32{255, 0, 0, 255} ? 1 : 0;
  EXPECT_THAT(red, testing::AllOf(testing::Gt(6), testing::Lt(25)));
}

}  // namespace
