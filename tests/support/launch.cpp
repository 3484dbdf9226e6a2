/*
 * Runs a published game in the test's own process and answers it like a player. The constructor
 * prepares the source app, publishing fills the app folder, and Launch reads that folder, so these
 * must happen in this order. After that, the waiting methods step frames until the game or its
 * popup reaches a state, and clicks go through the simulated pointer.
 */
#include "support/launch.h"

#include "content/publisher.h"
#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;
using namespace Engine;
using Quarn::GameFramework::GameLoopRunner;

// For a popup to have faded in, and a button to have cooled down.
constexpr double kSettleSeconds = 0.5;

// The sample's art would take most of a test's time to draw under the sanitizers.
constexpr auto kBareLoadingScreen = R"({
  "components": [
    {"type": "LoadingPopup", "LoadingObjectList": ["Canvas/Loading"], "clickFx": "Canvas/Fx"}
  ],
  "children": [{
    "name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [
      {"name": "Loading",
       "components": [{"type": "RectTransform"}, {"type": "Slider"}, {"type": "Label"},
                      {"type": "LoadingObject", "Id": "loading1", "Slider": ".", "LabelList": ["."]}]},
      {"name": "Fx", "active": false, "components": [{"type": "RectTransform"}]}
    ]
  }]
})";

Path Sample() { return BuildFolder() / "sample"; }

}  // namespace

LaunchTest::LaunchTest() {
  // Written before the copy, which skips existing files: this bare screen thus stays in place of
  // the sample's own.
  WriteSource("app/Resources/LoadingPopup/LoadingPopup.json", kBareLoadingScreen);
  fs::copy(Sample() / "content/app", source / "app",
           fs::copy_options::recursive | fs::copy_options::skip_existing);
}

void LaunchTest::PublishSample() const {
  Quarn::Content::Publish(
      {Sample() / "content", Sample() / "hot-update.image", site.Url(), folder});
}

void LaunchTest::Launch(Platform platform, const std::string& scene) {
  host.app = AppSettings::Load(host.appFolder);
  host.SetPlatform(platform);
  Scenes::Load(scene);
  Step();
}

LaunchTest::GameState LaunchTest::State() { return GameLoopRunner::Instance->State(); }

void LaunchTest::StepUntilPlaying() {
  StepUntil([] { return State() == GameState::Playing; });
}

void LaunchTest::Click(const std::string& path) {
  StepUntil([&] { return static_cast<bool>(Scenes::Find(path)); });
  StepSeconds(kSettleSeconds);
  // Found again after the wait, during which frames ran and the earlier object may have gone.
  const SceneObject& target = *Scenes::Find(path);
  const Vec3 middle = target.GetTransform().Position();
  const Ref<Camera> camera = Canvas::CameraOf(target);
  // Without a camera the object's world position already serves as the pointer position.
  ClickAt(camera ? camera->WorldToScreenPoint(middle) : Vec2(middle));
}

void LaunchTest::ClickRetry() { Click("SysPopup/Panel/Buttons/Confirm"); }

void LaunchTest::ClickQuit() { Click("SysPopup/Panel/Buttons/Cancel"); }

void LaunchTest::StepUntilPopup() {
  StepUntil([] { return static_cast<bool>(Scenes::Find("SysPopup")); });
}

std::string LaunchTest::LogFiles() const {
  std::string text;
  // The iterator gives files in no fixed order, so look for text within a file and not for an
  // order between files.
  for (const auto& file : fs::directory_iterator(host.dataFolder / "Logs")) text += ReadFile(file);
  return text;
}

}  // namespace Testing
