/*
 * Runs the engine inside a test by filling the shared host by hand and stepping frames on request.
 * The constructor sets up the folders, clocks and console listener before a test body runs; the
 * destructor shuts the engine down and then judges what the console received. Time and pointer
 * input advance through Step, so a test decides which frame sees which state. The free functions
 * set up unusual conditions of the file system, the descriptor limit and templates.
 */
#include "support/engine_test.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "content/svg_drawing.h"
#include "engine/base/scope_guard.h"
#include "engine/content/asset_source.h"
#include "engine/host/frame_loop.h"
#include "engine/host/time.h"
#include "engine/render/texture.h"
#include "engine/scene/template.h"

namespace Testing {

using namespace Engine;
using namespace std::chrono_literals;

EngineTest::EngineTest() {
  std::string pattern = std::filesystem::temp_directory_path() / "quarn-test-XXXXXX";
  // mkdtemp replaces the X's in the buffer, so `pattern` holds the real name just after this call.
  Require(mkdtemp(pattern.data()), "the temporary folder");
  folder = pattern;
  host.appFolder = folder / "app";
  host.dataFolder = folder / "data";
  std::filesystem::create_directory(host.appFolder);
  std::filesystem::create_directory(host.dataFolder);

  // OpenAL Soft reads this variable when it starts; its null driver needs no sound device.
  setenv("ALSOFT_DRIVERS", "null", 1);
  host.realClock = [] { return Time::Now(Clock::Unscaled); };
  // Wall time is the real start plus the engine's unscaled time: 50 frames of 0.02 s move it on by
  // one second.
  host.wallClock = [start = std::chrono::system_clock::now()] {
    return start + std::chrono::round<std::chrono::microseconds>(
                       std::chrono::duration<double>(Time::Now(Clock::Unscaled)));
  };
  listener_ = Console::AddListener(
      [this](const std::string& message, const std::string& /*stackTrace*/, LogType type) {
        const std::scoped_lock lock(mutex_);
        console_.push_back({message, type == LogType::Exception});
      });
}

EngineTest::~EngineTest() {
  // Shutting down first keeps the listener and the folder in place for whatever the engine still
  // logs or writes as it ends.
  FrameLoop::Shutdown();
  Console::RemoveListener(listener_);
  for (const Line& line : console_) {
    if (line.unexpected) ADD_FAILURE() << "unexpected exception: " << line.text;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void EngineTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) FrameLoop::Step(kFrameSeconds);
}

void EngineTest::StepSeconds(double seconds) {
  // Rounds to whole frames: 0.5 s is 25 frames, and less than half a frame is none.
  Step(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

void EngineTest::StepUntil(const std::function<bool()>& condition) {
  // The limit is in real time, since engine time advances by a fixed amount per frame however long
  // other threads take.
  const auto limit = std::chrono::steady_clock::now() + 1min;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) {
      throw Error(ErrorKind::General, "the awaited condition never came true");
    }
    Step();
    std::this_thread::yield();
  }
}

void EngineTest::WriteResource(const std::string& path, const std::string& bytes) const {
  WriteFile(host.appFolder / "Resources" / path, bytes);
}

void EngineTest::WriteDrawnSvg(const std::string& path, const std::string& svg,
                               std::initializer_list<int> densities) const {
  WriteResource(path, Quarn::Content::DrawSvg(svg, Texture::kDefaultSvgDensity).EncodePng());
  for (const int density : densities) {
    WriteResource(Texture::DrawingOf(path, density),
                  Quarn::Content::DrawSvg(svg, density).EncodePng());
  }
}

Ref<SceneObject> EngineTest::Spawn(const std::string& json, const Ref<SceneObject>& parent) {
  return Template::FromFile({"Spawned.json", json, BuiltInResources()})->Instantiate(parent);
}

void EngineTest::MovePointer(Vec2 position) {
  host.input.CurrentPointer()->position = position;
  Step();
}

void EngineTest::PressAt(Vec2 position) {
  // The press is set before the step inside MovePointer, so the same frame sees the press and the
  // new position.
  host.input.CurrentPointer()->press.Set(true);
  MovePointer(position);
}

void EngineTest::Release() {
  host.input.CurrentPointer()->press.Set(false);
  Step();
}

void EngineTest::ClickAt(Vec2 position) {
  PressAt(position);
  Release();
}

int EngineTest::Logged(const std::string& text) {
  const std::scoped_lock lock(mutex_);
  int count = 0;
  for (Line& line : console_) {
    if (line.text.find(text) == std::string::npos) continue;
    // Asking about a line also accepts it, which keeps the destructor from failing the test over
    // it.
    line.unexpected = false;
    ++count;
  }
  return count;
}

std::optional<Error> ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error;
  }
  return std::nullopt;
}

bool SetImmutable(const Engine::Path& path, bool immutable) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  const Engine::ScopeGuard closer([file] { close(file); });
  int flags = 0;
  if (ioctl(file, FS_IOC_GETFLAGS, &flags) != 0) return false;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  return ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
}

void MakeDeepTree(const Engine::Path& top, int levels) {
  std::filesystem::create_directories(top);
  int level = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Each folder is closed once the next is open, so the depth does not use up descriptors; a
  // failed step leaves -1, which ends the loop.
  for (int made = 0; made < levels && level >= 0; ++made) {
    close(openat(level, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    mkdirat(level, "level", 0755);
    const int deeper = openat(level, "level", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(level);
    level = deeper;
  }
  ASSERT_GE(level, 0) << "cannot make a tree " << levels << " levels deep in " << top;
  close(level);
}

SpareDescriptors::SpareDescriptors(int spare) {
  getrlimit(RLIMIT_NOFILE, &usual_);
  const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  // The hard limit stays, so the destructor can raise the soft one again without privileges.
  const rlimit tight{static_cast<rlim_t>(open + spare), usual_.rlim_max};
  setrlimit(RLIMIT_NOFILE, &tight);
}

SpareDescriptors::~SpareDescriptors() { setrlimit(RLIMIT_NOFILE, &usual_); }

std::map<std::string, std::string> DoublingTemplates(const std::string& prefix) {
  // T30 makes 1 object, T29 makes 1 + 2 * 1 = 3, T28 makes 1 + 2 * 3 = 7, and so on up to T0.
  std::map<std::string, std::string> files = {{"T30.json", "{}"}};
  for (int file = 0; file < 30; ++file) {
    const std::string next = prefix + "T" + std::to_string(file + 1);
    files["T" + std::to_string(file) + ".json"] =
        R"({"children": [{"template": ")" + next + R"("}, {"template": ")" + next + "\"}]}";
  }
  return files;
}

}  // namespace Testing
