/*
 * Drives the launched sample through clicks, log lines and files, and checks restarts, the cheat
 * panel and the auto test script. The fixture waits for the first ready line, so a test body
 * starts with the scene running.
 */
#include <GLES3/gl3.h>

#include "boot/devtools/cheat_mgr.h"
#include "engine/scene/scene.h"
#include "support/drawing.h"
#include "support/launch.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class SampleTest : public Testing::LaunchTest {
 protected:
  void SetUp() override {
    PublishSample();
    Launch();
    StepUntilStart(1);
  }

  // The log keeps its earlier lines, so the count is the total of starts since the launch, not
  // since the last call.
  void StepUntilStart(int count) {
    StepUntil([&] { return Logged("[Sample] ready") == count; });
  }

  void RightClick() {
    for (const bool down : {true, false}) {
      host.input.mouse->right.Set(down);
      Step();
    }
  }
};

// Needs a current GL context, and names above the limit are not counted.
int TexturesOnTheDevice() {
  constexpr GLuint kLastName = 100'000;
  int count = 0;
  for (GLuint name = 1; name <= kLastName; ++name) count += glIsTexture(name);
  return count;
}

TEST_F(SampleTest, TwentyRestartsLeaveNoMoreBehindThanOne) {
  Testing::HeadlessScreen screen({75, 133});
  int starts = 1;
  const auto restartAndCount = [&] {
    Click("MainView/Canvas/Header/Restart");
    StepUntilStart(++starts);
    StepSeconds(1.2);  // for the click effect to end
    screen.Capture();
    return std::tuple(SceneObject::LiveCount(), TexturesOnTheDevice(), LiveTask::Count());
  };
  // The baseline is taken after one restart, so what the first one builds once does not count as
  // growth. The loop makes restarts 2 to 19 and the last comparison makes the 20th.
  const auto afterOne = restartAndCount();
  EXPECT_GT(std::get<1>(afterOne), 0);
  for (int restart = 2; restart < 20; ++restart) restartAndCount();
  EXPECT_EQ(restartAndCount(), afterOne);
  EXPECT_EQ(Logged("[ERR]"), 0);
}

TEST_F(SampleTest, TheRightButtonShowsAndHidesTheCheatPanel) {
  CheatMgr::ClearAll();
  bool clicked = false;
  CheatMgr::AddBtn("Mine", "text", [&](PointerEvent) -> Task<> {
    clicked = true;
    co_return;
  });
  EXPECT_FALSE(Scenes::Find("Cheats/Canvas"));
  RightClick();
  EXPECT_EQ(CheatMgr::Instance()->ComponentsRoot->Owner().ChildCount(), 1);
  Click("Cheats/Canvas/Panel/Buttons/Mine");
  EXPECT_TRUE(clicked);
  RightClick();
  EXPECT_FALSE(Scenes::Find("Cheats/Canvas"));
}

TEST_F(SampleTest, AnswersAnAutoTestScript) {
  // The click finds no object called Nothing, which is what turns the status to Failed.
  WriteFile(host.dataFolder / "autotest/run.txt", "wait 100\nlog hello\nclick Nothing");
  StepSeconds(3.5);
  EXPECT_EQ(Logged("[Sample] hello"), 1);
  EXPECT_EQ(ReadFile(host.dataFolder / "autotest/status.txt"),
            "[Sample] Failed\nNothing is missing");
}

}  // namespace
