#include <SDL_events.h>

#include <csignal>

#include "engine/base/text.h"
#include "support/drawing.h"
#include "support/process.h"

namespace {

using namespace Engine;
using testing::HasSubstr;
using Testing::Process;

class PlayerTest : public Testing::EngineTest {
 public:
  PlayerTest() { WriteResource("Scenes/empty.json", R"({"objects": []})"); }

  Process Start(std::vector<std::string> more) const {
    more.insert(more.begin(), {"--app", host.appFolder, "--data", host.dataFolder});
    return {"quarn-player", std::move(more)};
  }

  /// Of every launch.
  std::string LogFileText() const {
    std::string text;
    for (const auto& file : std::filesystem::directory_iterator(host.dataFolder / "Logs")) {
      text += ReadFile(file.path());
    }
    return text;
  }
};

TEST_F(PlayerTest, SavesTheSpritesOfASceneInTheirOrder) {
  WriteDrawnSvg("square.svg", R"(<svg width="200" height="200">
      <rect width="200" height="200" fill="white"/></svg>)");
  WriteResource("Scenes/stack.json", R"({"objects": [
      {"components": [{"type": "Camera", "orthographicSize": 6.67, "backgroundColor": "#202020"}]},
      {"position": [1, 1], "components": [{"type": "SpriteRenderer", "sprite": "square.svg",
                                           "color": "#ff0000", "sortingOrder": 100000}]},
      {"components": [{"type": "SpriteRenderer", "sprite": "square.svg", "color": "#00ff00"}]}]})");

  Process player = Start(
      {"--headless", "--scene", "stack", "--seconds", "0.1", "--screenshot", folder / "shot.png"});
  ASSERT_EQ(player.WaitForExit(), 0) << player.Output();

  const Image shot = Image::Decode(ReadFile(folder / "shot.png"));
  ASSERT_EQ(shot.Size(), Vec2i(750, 1334));
  EXPECT_THAT(shot.At(375 - 50, 667 - 50), IsColor("#00ff00"));
  EXPECT_THAT(shot.At(375 + 50, 667 + 50), IsColor("#ff0000"));
  EXPECT_THAT(shot.At(375 + 150, 667 + 150), IsColor("#ff0000"));
  EXPECT_THAT(shot.At(375 + 150, 667 - 50), IsColor("#202020"));
}

TEST_F(PlayerTest, ShutsDownInOrderOnASignal) {
  for (const int signal : {SIGINT, SIGTERM}) {
    std::filesystem::remove_all(host.dataFolder);
    Process player = Start({"--headless", "--platform", "android", "--scene", "empty"});
    ASSERT_TRUE(player.WaitForOutput("APP START")) << player.Output();
    player.Signal(signal);
    EXPECT_EQ(player.WaitForExit(), 0) << player.Output();
    EXPECT_THAT(LogFileText(), HasSubstr("platform=Android"));
  }
}

TEST_F(PlayerTest, RefusesWhatItCannotRunWithOneLine) {
  WriteFile(folder / "file", "");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--fast"}, "--fast"},
      {{"--platform", "toaster"}, "toaster"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--headless", "--app", folder / "nowhere"}, "there is no app folder"},
      // With its cause, which may be a storage that has no room.
      {{"--headless", "--data", folder / "file" / "data"},
       "cannot write to the data folder " + (folder / "file" / "data").string() +
           ": Not a directory"},
      {{}, "there is no display"}};
  for (const auto& [arguments, reason] : cases) {
    Process player = Start(arguments);
    EXPECT_EQ(player.WaitForExit(), 1);
    EXPECT_THAT(SplitLines(player.Output()), testing::ElementsAre(HasSubstr(reason)));
  }
}

TEST_F(PlayerTest, FailsOnAMissingSceneOrABootSceneWithoutItsRunner) {
  Process player = Start({"--headless", "--scene", "attic"});
  EXPECT_EQ(player.WaitForExit(), 1);
  EXPECT_THAT(player.Output(), HasSubstr("Scenes/attic"));

  // Which would wait for ever, and say nothing.
  WriteResource("Scenes/boot.json", R"({"objects": [{"name": "GameLoopRunner"}]})");
  Process silent = Start({"--headless"});
  EXPECT_EQ(silent.WaitForExit(), 1);
  EXPECT_THAT(silent.Output(), HasSubstr("the scene boot has no GameLoopRunner"));
  EXPECT_THAT(LogFileText(), HasSubstr("[Fatal] the scene boot has no GameLoopRunner"));

  // So would one that is disabled, which never starts.
  WriteResource("Scenes/boot.json", R"({"objects": [{"name": "GameLoopRunner", "components": [
                                          {"type": "GameLoopRunner", "enabled": false}]}]})");
  Process disabled = Start({"--headless", "--seconds", "30"});
  EXPECT_EQ(disabled.WaitForExit(), 1);
  EXPECT_THAT(disabled.Output(), HasSubstr("the GameLoopRunner of the scene boot is disabled"));
}

void PushButton(int x, int y, bool down) {
  SDL_Event event{};
  event.button = {.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                  .button = SDL_BUTTON_LEFT,
                  .state = static_cast<Uint8>(down),
                  .x = x,
                  .y = y};
  SDL_PushEvent(&event);
}

TEST_F(PlayerTest, AQuickClickIsAFingerThatGoesDownAndThenUp) {
  host.SetPlatform(Platform::Android);
  host.screen.size = {100, 100};
  Window window("test", Display::Headless);
  PushButton(10, 9, true);
  PushButton(30, 9, false);

  window.PollEvents();
  EXPECT_EQ(host.input.TouchCount(), 1);
  EXPECT_THAT(host.input.touchscreen->position, IsNear(Vec2(10.5, 90.5)));
  Step();
  window.PollEvents();
  EXPECT_TRUE(host.input.touchscreen->press.releasedThisFrame);
  EXPECT_THAT(host.input.touchscreen->position, IsNear(Vec2(30.5, 90.5)));
}

}  // namespace
