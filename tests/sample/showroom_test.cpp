/*
 * Opens the showroom panel from the sample's toolbar and walks through its pages, reading results
 * from the status label, the scene tree and the screen rectangles. A second test captures the
 * screen and compares single pixels to check fading and clipping.
 */
#include "engine/canvas/label.h"
#include "support/canvas_test.h"
#include "support/drawing.h"
#include "support/launch.h"

namespace {

using namespace Engine;
using Testing::CanvasTest;

class ShowroomTest : public Testing::LaunchTest {
 protected:
  void SetUp() override {
    PublishSample();
    Launch();
    StepUntil([&] { return Logged("[Sample] ready") == 1; });
    Click("MainView/Canvas/Toolbar/界面展厅");
  }

  static std::string TextOf(const std::string& name) {
    return CanvasTest::Get<Label>("Showroom/Panel/" + name)->Text();
  }

  const std::string widgets = "Showroom/Panel/Pages/Widgets/Content/";
};

TEST_F(ShowroomTest, EveryPageWorksAndTheGuideLetsOnlyTheMailboxReact) {
  EXPECT_EQ(TextOf("Title"), "界面展厅") << "a key that only the package's string table has";
  Click("Showroom/Panel/Pages/Ledger/Content/Row");
  EXPECT_EQ(TextOf("Status"), "第 1 行，共 100000 行");
  Click("Showroom/Panel/Tabs/Shop");
  Click("Showroom/Panel/Pages/Shop/Content/Cell");
  EXPECT_EQ(TextOf("Status"), "选中了沙发 1");
  Click("Showroom/Panel/Tabs/Questions");
  Click("Showroom/Panel/Pages/Questions/Content/Row");
  StepSeconds(0.2);
  // The click unfolds the row; the short wait lets it grow before its height is measured.
  EXPECT_GT(CanvasTest::ScreenRect("Showroom/Panel/Pages/Questions/Content/Row").height, 120);

  Click("Showroom/Panel/Tabs/Widgets");
  Click(widgets + "Guide");
  Click(widgets + "Send");
  // The guide is running, so this click must do nothing: the mailbox is still there to be used
  // below, and the same button closes the panel once the mail has been read.
  Click("Showroom/Panel/Close");
  EXPECT_TRUE(Scenes::Find(widgets + "Mail/Dot"));
  EXPECT_NEAR(CanvasTest::ScreenRect(widgets + "Hint").y,
              CanvasTest::ScreenRect(widgets + "Mail").Max().y, 5);
  Click(widgets + "Mail");
  EXPECT_EQ(TextOf("Status"), "读了 1 封信");
  EXPECT_FALSE(Scenes::Find(widgets + "Mail/Dot"));
  Click("Showroom/Panel/Close");
  EXPECT_FALSE(Scenes::Find("Showroom"));
}

TEST_F(ShowroomTest, TheShaderFadesAndClipsByTheChannels) {
  Testing::HeadlessScreen screen({750, 1334});
  Click("Showroom/Panel/Tabs/Widgets");
  const Image shot = screen.Capture();
  // The share is a fraction of the widget's rectangle: {0.1, 0.5} is a tenth of the width in, at
  // half the height.
  const auto pixel = [&](const std::string& name, Vec2 share) {
    const Rect rect = CanvasTest::ScreenRect(widgets + name);
    const Vec2i place = rect.Min() + rect.Size() * share;
    return shot.At(place.x, place.y);
  };
  EXPECT_THAT(pixel("Right", {0.1F, 0.5F}), IsColor("#4db3a4"));
  // The mean of #4db3a4 and the panel's #fbf1df: for red, (77 + 251) / 2 = 164, which is 0xa4.
  EXPECT_THAT(pixel("Right", {0.6F, 0.5F}), IsColor("#a4d2c1"));  // half of it over the panel
  // The cut lies between 55% and 65% of the width: widget colour before it, bare panel after it.
  EXPECT_THAT(pixel("Clip", {0.55F, 0.3F}), IsColor("#4db3a4"));
  EXPECT_THAT(pixel("Clip", {0.65F, 0.3F}), IsColor("#fbf1df"));
}

}  // namespace
