#pragma once

#include <string>

#include "boot/game_loop_runner.h"
#include "support/site.h"

namespace Testing {

/// A site whose app has the sample's scenes and system popup, around the test module.
class LaunchTest : public SiteTest {
 public:
  using GameState = Quarn::GameFramework::GameLoopRunner::GameState;

  LaunchTest();

  /// The whole sample, with its own package and module, in place of `Publish`.
  void PublishSample() const;

  /// Loads a scene of the published app in this process, and steps its first frame.
  void Launch(Engine::Platform platform = Engine::Platform::Desktop,
              const std::string& scene = "boot");
  static GameState State();
  void StepUntilPlaying();

  /// With the pointer, in the middle of the object at that hierarchy path, once it is there.
  void Click(const std::string& path);
  /// These wait for the system popup, and then answer it.
  void ClickRetry();
  void ClickQuit();
  void StepUntilPopup();

  /// What the log files of the data folder hold.
  std::string LogFiles() const;
};

}  // namespace Testing
