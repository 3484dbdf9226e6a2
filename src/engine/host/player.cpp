#include "engine/host/player.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/scope_guard.h"
#include "engine/host/frame_loop.h"
#include "engine/scene/scene.h"

namespace Engine {
namespace {

using Seconds = std::chrono::duration<double>;

constexpr Seconds kShortestFrame(1.0 / 60);
// After a stall the game goes on from where it was, rather than leaping ahead.
constexpr Seconds kLongestFrame(0.25);

std::atomic<bool> signalled = false;

void QuitOnSignals() {
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { signalled = true; });
}

Path CheckedAppFolder(const Path& folder) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) {
    throw Error(ErrorKind::FileNotFound, "there is no app folder " + folder.string());
  }
  return std::filesystem::absolute(folder);
}

/// A folder that cannot be made or written is an error that says why, such as a full storage.
Path PreparedDataFolder(const Path& folder) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (!failure && access(folder.c_str(), W_OK) != 0) failure.assign(errno, std::generic_category());
  if (failure) throw IoError("write to the data folder", folder, failure.value());
  return std::filesystem::absolute(folder);
}

}  // namespace

Player::Player(PlayerOptions options) : options_(std::move(options)) {
  QuitOnSignals();
  Host& host = TheHost();
  host.appFolder = CheckedAppFolder(options_.appFolder);
  host.dataFolder = PreparedDataFolder(options_.dataFolder);
  host.app = AppSettings::Load(host.appFolder);
  host.SetPlatform(options_.platform);
  if (options_.headless) setenv("ALSOFT_DRIVERS", "null", 1);
  window_.emplace(host.app.name, options_.headless ? Display::Headless : Display::Real);
}

void Player::Run(const std::function<void()>& loaded) {
  const ScopeGuard shutdown(FrameLoop::Shutdown);
  Scenes::Load(options_.scene);
  if (loaded) loaded();
  StepUntilQuit();
  if (options_.screenshot) WriteFile(*options_.screenshot, window_->Capture().EncodePng());
}

void Player::StepUntilQuit() {
  const auto start = std::chrono::steady_clock::now();
  for (auto last = start; !TheHost().quitRequested;) {
    std::this_thread::sleep_until(last + kShortestFrame);
    const auto now = std::chrono::steady_clock::now();
    window_->PollEvents();
    FrameLoop::Step(std::min<Seconds>(now - last, kLongestFrame).count());
    last = now;
    if (signalled || (options_.seconds && now - start >= Seconds(*options_.seconds))) RequestQuit();
  }
}

}  // namespace Engine
