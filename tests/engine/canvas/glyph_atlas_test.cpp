#include "engine/canvas/text/glyph_atlas.h"

#include <utf8.h>

#include <algorithm>
#include <array>

#include "engine/base/format.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/font.h"
#include "support/canvas_test.h"
#include "support/drawing.h"

namespace {

using namespace Engine;

using GlyphAtlasTest = Testing::CanvasTest;

/// The size that the atlas draws glyphs at for a font size of 100 or more, on a canvas of one pixel
/// a unit.
constexpr int kLargestSize = 160;
constexpr int kMargin = 1;

/// `count` Chinese characters, from the `first` after the start of the block.
std::u32string Characters(int first, int count) {
  std::u32string codes;
  for (int i = 0; i < count; ++i) codes.push_back(U'\u4e00' + first + i);
  return codes;
}

std::string Utf8(const std::u32string& codes) { return utf8::utf32to8(codes); }

std::string LargeLabel(const std::string& name, const std::u32string& codes) {
  return Testing::CanvasTest::Box(
      name, {0, 0, 750, 1334},
      {R"({"type": "Label", "fontSize": 100, "text": ")" + Utf8(codes) + R"("})"});
}

/// Whether each quad of the label's mesh shows the pixels that the font draws for its character at
/// `drawnSize`, with a clear margin around them: after a page is reused, a stale mesh shows other
/// glyphs there.
testing::AssertionResult ShowsGlyphs(const Label& label, const std::u32string& codes,
                                     int drawnSize = kLargestSize) {
  const CanvasMesh& mesh = label.GetMesh();
  if (mesh.vertices.size() != 4 * codes.size()) {
    return testing::AssertionFailure()
           << mesh.vertices.size() / 4 << " quads for " << codes.size() << " characters";
  }
  for (std::size_t quad = 0; quad < codes.size(); ++quad) {
    const auto first = static_cast<VertexIndex>(4 * quad);
    const auto piece = std::ranges::find_if(mesh.pieces, [&](const auto& piece) {
      return std::ranges::find(piece.triangles, first) != piece.triangles.end();
    });
    const Image& page = piece->texture->Pixels();
    const Vec2i corner = glm::round(mesh.vertices[first].uv * Vec2(page.Size()));
    const Image expected = Font::Render(codes[quad], drawnSize).image;
    for (int y = -kMargin; y < expected.Size().y + kMargin; ++y) {
      for (int x = -kMargin; x < expected.Size().x + kMargin; ++x) {
        const bool inside = expected.Contains({x, y});
        const Color32 shown = page.At(corner.x + kMargin + x, corner.y + kMargin + y);
        if (inside ? shown != expected.At(x, y) : shown.a != 0) {
          return testing::AssertionFailure()
                 << "character " << quad << " differs at " << x << ", " << y;
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

TEST_F(GlyphAtlasTest, ManyTextsOverTimeStayWithinItsPagesAndEachDrawsItsOwnGlyphs) {
  const std::u32string title = Characters(0, 6);
  // More than a page of its own, past what it shares with the title, which is drawn throughout.
  const std::u32string shelved = Characters(6, 80);
  Show({LargeLabel("Title", title), LargeLabel("Body", {})});
  const Ref<SceneObject> other = Show({LargeLabel("Shelved", shelved)}, "Other");
  const auto body = Get<Label>("Canvas/Body");
  ASSERT_TRUE(ShowsGlyphs(*Get<Label>("Other/Shelved"), shelved));
  // Its label keeps the mesh that it built, and the pages under it are cleared for others.
  other->GetComponent<Canvas>()->SetEnabled(false);

  // At this size a page holds a few dozen glyphs, so these go round the pages many times.
  for (int round = 0; round < 16; ++round) {
    const std::u32string codes = Characters(100 + 30 * round, 30);
    body->SetText(Utf8(codes));
    Step();
    ASSERT_LE(GlyphAtlas::PageCount(), GlyphAtlas::kPageCount);
    ASSERT_TRUE(ShowsGlyphs(*body, codes)) << "round " << round;
    ASSERT_TRUE(ShowsGlyphs(*Get<Label>("Canvas/Title"), title)) << "round " << round;
  }

  other->GetComponent<Canvas>()->SetEnabled(true);
  Step();
  EXPECT_TRUE(ShowsGlyphs(*Get<Label>("Other/Shelved"), shelved));
  EXPECT_EQ(Logged("is cut"), 0);
}

TEST_F(GlyphAtlasTest, AHugeTextIsCutWithOneWarningAndTheRestOfTheViewDraws) {
  Testing::HeadlessScreen screen({750, 1334});
  const std::u32string huge = Characters(0, 20000);
  Show({Box("Back", {0, 0, 750, 1334}, {R"({"type": "CanvasImage", "color": "#000000"})"}),
        LargeLabel("Huge", huge),
        Box("Text", {300, 0, 200, 130},
            {R"({"type": "Label", "fontSize": 100, "text": "十<color=red>口</color>"})"})});
  const auto label = Get<Label>("Canvas/Huge");
  label->SetText(Utf8(huge) + "!");  // built again
  Step(3);

  EXPECT_EQ(Logged("The text of Canvas/Huge is cut after"), 1);
  EXPECT_LE(GlyphAtlas::PageCount(), GlyphAtlas::kPageCount);
  const std::size_t shown = label->GetMesh().vertices.size() / 4;
  EXPECT_GT(shown, 50);
  EXPECT_TRUE(ShowsGlyphs(*label, huge.substr(0, shown)));
  // Built again, it draws no glyph: not even the one that found no room.
  const std::uint64_t drawn = GlyphAtlas::DrawnCount();
  for (const char* color : {"#fffffe", "#ffffff"}) {
    label->SetColor(Color::Parse(color).value());
    Step();
  }
  EXPECT_EQ(GlyphAtlas::DrawnCount(), drawn);
  EXPECT_EQ(label->GetMesh().vertices.size() / 4, shown);

  const auto expectSmallTextDrawn = [&] {
    const Image shot = screen.Capture();
    EXPECT_THAT(shot.At(350, 40), IsColor("#ffffff"));  // the cross's upright
    EXPECT_THAT(shot.At(325, 40), IsColor("#000000"));
    int red = 0;
    for (int x = 400; x < 500; ++x) red += shot.At(x, 65) == Color32{255, 0, 0, 255} ? 1 : 0;
    EXPECT_GT(red, 6);
  };
  expectSmallTextDrawn();

  // Two more want more pages than are left: what is drawn keeps its pages, even where the text
  // that wants them comes first.
  const std::u32string second = Characters(20000, 2000);
  const std::u32string third = Characters(22000, 2000);
  Spawn(LargeLabel("Second", second), Find("Canvas"));
  Step();
  Spawn(LargeLabel("Third", third), Find("Canvas"))->SetSiblingIndex(1);
  Step(2);
  EXPECT_EQ(Logged("is cut after"), 3);
  EXPECT_LE(GlyphAtlas::PageCount(), GlyphAtlas::kPageCount);
  EXPECT_TRUE(ShowsGlyphs(*label, huge.substr(0, shown)));
  const auto shownOf = [](const std::string& path) {
    return Get<Label>(path)->GetMesh().vertices.size() / 4;
  };
  for (const auto& [path, codes] : {std::pair("Canvas/Second", second), {"Canvas/Third", third}}) {
    EXPECT_TRUE(ShowsGlyphs(*Get<Label>(path), codes.substr(0, shownOf(path)))) << path;
  }
  expectSmallTextDrawn();

  // The text that was cut for want of room gets it once another is no longer drawn.
  const std::size_t crowded = shownOf("Canvas/Third");
  Find("Canvas/Second")->SetActive(false);
  Step(3);
  EXPECT_GT(shownOf("Canvas/Third"), crowded + 50);
  EXPECT_TRUE(ShowsGlyphs(*Get<Label>("Canvas/Third"), third.substr(0, shownOf("Canvas/Third"))));
  EXPECT_EQ(Logged("is cut after"), 3);
  int builds = 0;
  Get<Label>("Canvas/Third")->onBeforeRender.Add([&](Label&) { ++builds; });
  Step(2);
  EXPECT_EQ(builds, 0) << "it stops trying once it has what room there is";
  expectSmallTextDrawn();
}

}  // namespace

namespace {

/// A box that shows `shown` on the screen, with its object scaled by `scale`.
std::string ScaledBox(const std::string& name, Rect shown, float scale, float fontSize) {
  const Vec2 size = shown.Size() / scale;
  return Testing::CanvasTest::Box(
      name, Rect::FromMinMax(shown.Center() - size / 2.0F, shown.Center() + size / 2.0F),
      {Format(R"({{"type": "Label", "fontSize": {0}, "color": "#ffffff"}})", fontSize)});
}

TEST_F(GlyphAtlasTest, LabelsScaledDownDrawTheirGlyphsAtTheSizeThatTheyAreShown) {
  Testing::HeadlessScreen screen({750, 1334});
  constexpr int kLabels = 10;
  constexpr int kLength = 140;
  constexpr float kScale = 0.2F;
  std::vector<std::string> boxes = {
      Box("Back", {0, 0, 750, 1334}, {R"({"type": "CanvasImage", "color": "#000000"})"})};
  for (int i = 0; i < kLabels; ++i) {
    const Vec2 cell(i % 2, i / 2 + 1);  // two to a row, from the top
    const Rect shown{cell.x * 375, 1334 - cell.y * 266, 375, 266};
    boxes.push_back(ScaledBox("Label" + std::to_string(i), shown, kScale, 120));
  }
  Show(boxes);
  for (int i = 0; i < kLabels; ++i) {
    const std::string path = "Canvas/Label" + std::to_string(i);
    Find(path)->GetTransform().SetLocalScale(Vec3(kScale));
    Get<Label>(path)->SetText(Utf8(Characters(kLength * i, kLength)));
  }
  Step();

  EXPECT_EQ(Logged("is cut"), 0);
  EXPECT_LE(GlyphAtlas::PageCount(), 3) << "as at font size 24 on a scale of 1";
  const Image shot = screen.Capture();
  for (int i = 0; i < kLabels; ++i) {
    const std::string path = "Canvas/Label" + std::to_string(i);
    EXPECT_TRUE(ShowsGlyphs(*Get<Label>(path), Characters(kLength * i, kLength),
                            GlyphAtlas::DrawnSize(120 * kScale)))
        << path;
    // And it shows: about a fifth of the text's area is ink.
    const Rect rect = ScreenRect(path);
    int ink = 0;
    for (int y = FloorToInt(rect.y); y < FloorToInt(rect.Max().y); ++y) {
      for (int x = FloorToInt(rect.x); x < FloorToInt(rect.Max().x); ++x) {
        ink += shot.At(x, y).r > 128 ? 1 : 0;
      }
    }
    EXPECT_GT(ink, kLength * 24 * 24 / 10) << path;
  }

  // Grown on the screen, as a popup grows when it opens, a label draws them larger.
  Find("Canvas/Label0")->GetTransform().SetLocalScale(Vec3(2 * kScale));
  Step(2);
  EXPECT_TRUE(ShowsGlyphs(*Get<Label>("Canvas/Label0"), Characters(0, kLength),
                          GlyphAtlas::DrawnSize(120 * 2 * kScale)));
}

/// Sets a label's font size as an animator does.
void SetFontSize(Label& label, float size) {
  ASSERT_TRUE(label.Type().fields().Find("fontSize")->Animate(&label, Vec4(size)));
  label.OnLoaded();
}

TEST_F(GlyphAtlasTest, AMovingFontSizeBorrowsTheGlyphsOnThePagesAndDrawsItsOwnOnceStill) {
  constexpr int kLength = 140;
  constexpr std::size_t kQuads = std::size_t{4} * kLength;
  const std::array texts = {Characters(0, kLength), Characters(kLength, kLength)};
  Show({Box("A", {0, 667, 750, 667}, {kLabel}), Box("B", {0, 0, 750, 667}, {kLabel})});
  const std::array labels = {Get<Label>("Canvas/A"), Get<Label>("Canvas/B")};
  for (int i = 0; i < 2; ++i) {
    labels[i]->SetText(Utf8(texts[i]));
    SetFontSize(*labels[i], 40);
  }
  Step();

  // Three times from 40 to 107 and back, as the animator of a pulsing title moves it.
  constexpr int kFramesPerSweep = 40;
  const std::uint64_t drawnBefore = GlyphAtlas::DrawnCount();
  int cut = 0;
  for (int frame = 0; frame < 6 * kFramesPerSweep; ++frame) {
    const int along = std::abs(frame % (2 * kFramesPerSweep) - kFramesPerSweep);
    for (const auto& label : labels) SetFontSize(*label, 107 - 67.0F * along / kFramesPerSweep);
    Step();
    for (const auto& label : labels) cut += label->GetMesh().vertices.size() < kQuads;
  }
  const std::uint64_t drawn = GlyphAtlas::DrawnCount() - drawnBefore;
  EXPECT_LE(drawn, 4 * 2 * kLength) << "each text is drawn at a few sizes, not in each frame";
  EXPECT_EQ(cut, 0) << "texts cut in a frame";
  EXPECT_EQ(Logged("is cut"), 0);

  // Once still, each draws its glyphs at their own size as soon as there is room, and then keeps
  // them.
  for (const auto& label : labels) SetFontSize(*label, 48);
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    for (const auto& label : labels) {
      ASSERT_EQ(label->GetMesh().vertices.size(), kQuads) << "frame " << frame;
    }
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(ShowsGlyphs(*labels[i], texts[i], GlyphAtlas::DrawnSize(48))) << i;
  }

  const std::uint64_t drawnStill = GlyphAtlas::DrawnCount();
  int builds = 0;
  for (const auto& label : labels) label->onBeforeRender.Add([&](Label&) { ++builds; });
  Step(3);
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(GlyphAtlas::DrawnCount(), drawnStill);
}

}  // namespace
