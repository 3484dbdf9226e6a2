#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/date_time.h"
#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "engine/base/math.h"
#include "engine/host/input.h"

namespace Engine {

template <class T>
class Fields;

enum class Platform { Desktop, Android, IPhone };
ENGINE_ENUM_NAMES(Platform, Desktop, Android, IPhone);

/// In edit mode only components that ask for it are run, and destruction is immediate.
enum class Mode { Play, Edit };

/// What an app says of itself in "app.json".
struct AppSettings {
  std::string name = "Quarn";
  std::string version = "1.0.0";
  /// The names of the object layers, by index; at most 32.
  std::vector<std::string> layers = {"Default", "UI"};
  /// From the back to the front.
  std::vector<std::string> sortingLayers = {"Default", "UI"};

  static void Describe(Fields<AppSettings>& fields);
  /// The defaults where the folder has no such file.
  static AppSettings Load(const Path& appFolder);
};

/// In pixels.
struct Screen {
  Vec2i size = {750, 1334};
  Rect safeArea = {0, 0, 750, 1334};
  bool neverSleeps = false;
};

/// Everything that the engine learns from the outside, or asks of it. The player fills it from the
/// window and its options; tests fill it by hand.
struct Host {
  Host();

  Platform platform = Platform::Desktop;
  Mode mode = Mode::Play;
  AppSettings app;
  Screen screen;
  Input input;

  /// What ships with the app: "app.json", "Resources" and "StreamingAssets".
  Path appFolder;
  /// Where the app keeps its own files from launch to launch.
  Path dataFolder;

  std::function<double()> realClock;
  std::function<DateTime()> wallClock;
  /// Draws the frame; empty where nothing is drawn.
  std::function<void()> draw;
  /// Opens an address in the system's browser; empty where there is none.
  std::function<void(const std::string& address)> openAddress;

  /// Whoever steps the frames stops after the current one.
  bool quitRequested = false;

  bool IsMobile() const { return platform != Platform::Desktop; }
  bool IsPlaying() const { return mode == Mode::Play; }
  Path StreamingAssetsFolder() const { return appFolder / "StreamingAssets"; }
  /// Sets the platform together with its pointing device: a touchscreen on phones, else a mouse.
  void SetPlatform(Platform value);
};

Host& TheHost();

/// Ends the application after the current frame.
void RequestQuit();

}  // namespace Engine
