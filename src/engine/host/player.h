#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/host/host.h"
#include "engine/host/window.h"

namespace Engine {

struct PlayerOptions {
  /// What ships with the app.
  Path appFolder;
  /// The persistent data folder; it is made if it is missing.
  Path dataFolder;
  Platform platform = Platform::Desktop;
  std::string scene = "boot";
  /// Without a display or a sound device.
  bool headless = false;
  /// Quits after this much real time.
  std::optional<double> seconds;
  /// Where the last frame is saved as PNG.
  std::optional<Path> screenshot;
};

/// Runs an app in a window.
class Player {
 public:
  /// Fills the host and opens the window. A bad folder or a missing display is an error.
  explicit Player(PlayerOptions options);

  /// Loads the first scene and steps frames until the app or its user quits, the time is up, or
  /// SIGINT or SIGTERM comes. `loaded` runs once the first scene is, and what it throws ends the
  /// run. However it ends, the frame loop has been shut down.
  void Run(const std::function<void()>& loaded = {});

 private:
  void StepUntilQuit();

  PlayerOptions options_;
  std::optional<Window> window_;
};

}  // namespace Engine
