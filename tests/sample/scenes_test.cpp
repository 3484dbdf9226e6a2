/*
 * Starts the sample's scenes one by one, some on several platforms, and checks that the picture
 * has enough colours and that no error is logged. The list of starts feeds the parameterised test,
 * and a last test compares it with the scene files on disk.
 */
#include <set>

#include "boot/devtools/story_test_start.h"
#include "boot/sdk/quick_sdk_privacy_gate.h"
#include "engine/base/scope_guard.h"
#include "engine/host/preferences.h"
#include "support/drawing.h"
#include "support/launch.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

struct Start {
  std::string scene;
  Platform platform = Platform::Desktop;
};

const std::vector<Start> kStarts = {{"boot"},
                                    {"boot", Platform::Android},
                                    {"boot", Platform::IPhone},
                                    {"story-test"},
                                    {"story-test", Platform::IPhone},
                                    {"playable-preview"},
                                    {"tilepath1"},
                                    {"tilepath2"},
                                    {"tilepath3"}};

// Alpha is left out, so pixels that differ in nothing else count as one colour.
std::size_t ColorCount(const Image& image) {
  std::set<std::tuple<int, int, int>> colors;
  for (int y = 0; y < image.Size().y; ++y) {
    for (int x = 0; x < image.Size().x; ++x) {
      const Color32 pixel = image.At(x, y);
      colors.emplace(pixel.r, pixel.g, pixel.b);
    }
  }
  return colors.size();
}

class SampleSceneTest : public Testing::LaunchTest, public testing::WithParamInterface<Start> {};

TEST_P(SampleSceneTest, DrawsAPictureAndLogsNoError) {
  const auto& [scene, platform] = GetParam();
  // The guard removes the listener when the test ends, also after an early exit; it is set up
  // before the launch so that errors during the start are caught too.
  const ScopeGuard stopListening(
      [listener = Console::AddListener([](const std::string& line, auto& /*trace*/, LogType type) {
         EXPECT_NE(type, LogType::Error) << line;
       })] { Console::RemoveListener(listener); });
  Testing::HeadlessScreen screen({150, 267});
  // Must be stored before the launch, so that the start already finds the consent.
  Preferences::SetInt(SDK::QuickSDKPrivacyGate::PRIVACE_AGREED_KEY, 1);

  PublishSample();
  Launch(platform, scene);
  if (scene == "boot") {
    StepUntil([&] { return Logged("[Sample] ready") == 1; });
    EXPECT_EQ(Logged(" entities: 0 findings"), 1) << "the house and its furniture break a rule";
  }
  if (scene == "story-test") StepUntil(StoryTestStart::IsInit);
  StepSeconds(0.5);
  // A blank picture has a single colour, so more than 50 means that something was drawn.
  EXPECT_GT(ColorCount(screen.Capture()), 50);
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleSceneTest, testing::ValuesIn(kStarts), [](const auto& each) {
  std::string name = each.param.scene + "_" + EnumName(each.param.platform);
  // Test names may hold only letters, digits and underscores, so "story-test" has to become
  // "story_test".
  std::ranges::replace(name, '-', '_');
  return name;
});

// A scene file without an entry in kStarts fails here; an entry without a file does not. The
// folder must exist, or the iterator throws.
TEST(SampleScenes, AreAllStarted) {
  const Path scenes = Testing::BuildFolder() / "sample/content/app/Resources/Scenes";
  for (const auto& file : std::filesystem::directory_iterator(scenes)) {
    EXPECT_THAT(kStarts, testing::Contains(testing::Field(&Start::scene, file.path().stem())));
  }
}

}  // namespace
