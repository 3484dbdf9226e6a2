/*
 * Times a whole frame over a hundred components that override OnUpdate and a varying number that
 * don't, so the growth between arguments is the cost of idle objects.
 */
#include <benchmark/benchmark.h>

#include "engine/host/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace {

using namespace Engine;

class Ticking : public Component {
  void OnUpdate() override { benchmark::DoNotOptimize(++ticks_); }

  int ticks_ = 0;
};

class Idle : public Component {};

void IdleFrame(benchmark::State& state) {
  for (int i = 0; i < 100; ++i) SceneObject::Create("ticking")->AddComponent<Ticking>();
  for (int i = 0; i < state.range(0); ++i) SceneObject::Create("idle")->AddComponent<Idle>();
  // Keeps first-frame work out of the time taken.
  FrameLoop::Step(0.016);
  for ([[maybe_unused]] auto iteration : state) FrameLoop::Step(0.016);
  FrameLoop::Shutdown();
}
BENCHMARK(IdleFrame)->Arg(100)->Arg(10'000);

}  // namespace
