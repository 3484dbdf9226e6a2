#include "engine/canvas/text/glyph_atlas.h"

#include <utf8.h>

#include <algorithm>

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

/// Whether each quad of the label's mesh shows the pixels that the font draws for its character,
/// with a clear margin around them: after a page is reused, a stale mesh shows other glyphs there.
testing::AssertionResult ShowsGlyphs(const Label& label, const std::u32string& codes) {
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
    const Image expected = Font::Render(codes[quad], kLargestSize).image;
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
  const std::u32string shelved = Characters(6, 30);
  Show({LargeLabel("Title", title), LargeLabel("Body", {})});
  const Ref<SceneObject> other = Show({LargeLabel("Shelved", shelved)}, "Other");
  const auto body = Get<Label>("Canvas/Body");
  ASSERT_TRUE(ShowsGlyphs(*Get<Label>("Other/Shelved"), shelved));
  other->GetComponent<Canvas>()->SetEnabled(false);  // its label keeps the mesh that it built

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
