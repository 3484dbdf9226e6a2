#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "content/content_server.h"
#include "content/publisher.h"
#include "engine/base/console.h"
#include "engine/base/scope_guard.h"
#include "engine/host/frame_loop.h"
#include "engine/host/host.h"
#include "engine/host/time.h"
#include "engine/render/frame_builder.h"
#include "engine/scene/scene.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kLongestLaunchSeconds = 60;

/// Publishes the sample and launches it up to its main view; false if it does not get there.
bool LaunchSample() {
  const Path sample = fs::canonical("/proc/self/exe").parent_path().parent_path() / "sample";
  const Path out = sample / "bench";
  fs::create_directories(out / "site");
  Quarn::Content::ContentServer server(out / "site", 0);
  Quarn::Content::Publish({sample / "content", sample / "hot-update.image", server.Url(), out});
  const std::jthread serving([&server] { server.Run(); });
  const ScopeGuard stop([&server] { server.Http().stop(); });

  Host& host = TheHost();
  host.appFolder = out / "app";
  host.dataFolder = out / "data";
  host.app = AppSettings::Load(host.appFolder);

  std::atomic<bool> ready = false;
  const ListenerId listener = Console::AddListener([&ready](const std::string& line, auto&&...) {
    if (line.ends_with("[Sample] ready")) ready = true;
  });
  Scenes::Load("boot");
  for (const double limit = Time::Real() + kLongestLaunchSeconds; !ready && Time::Real() < limit;) {
    FrameLoop::Step(kFrameSeconds);
  }
  Console::RemoveListener(listener);
  return ready;
}

/// A whole frame of the sample's world, up to the draw list that the device would be given.
void SampleFrame(benchmark::State& state) {
  // The sample's log must not get into the results.
  std::fflush(stdout);
  const ScopeGuard restore([results = dup(STDOUT_FILENO), host = TheHost()] {
    FrameLoop::Shutdown();
    TheHost() = host;
    dup2(results, STDOUT_FILENO);
    close(results);
  });
  dup2(STDERR_FILENO, STDOUT_FILENO);
  if (!LaunchSample()) return state.SkipWithError("the sample did not start");

  DrawList list;
  TheHost().draw = [&list] { BuildFrame(list); };
  for ([[maybe_unused]] auto iteration : state) FrameLoop::Step(kFrameSeconds);
  state.counters["draw_calls"] = static_cast<double>(list.BatchCount());
}
// A fixed count, so that it is launched only once.
BENCHMARK(SampleFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
