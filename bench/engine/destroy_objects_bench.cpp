#include <benchmark/benchmark.h>

#include "engine/host/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace {

using namespace Engine;

class Part : public Component {
  void OnUpdate() override {}
};

/// That many objects under one parent, each destroyed in the order it was made, as a game clears
/// what it placed. Making them is outside the time taken.
void DestroyObjects(benchmark::State& state) {
  for ([[maybe_unused]] auto iteration : state) {
    state.PauseTiming();
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    for (int i = 0; i < state.range(0); ++i) {
      SceneObject::Create("part", parent)->AddComponent<Part>();
    }
    FrameLoop::Step(0.016);
    const std::vector<Ref<SceneObject>> parts = parent->Children();
    state.ResumeTiming();
    for (const Ref<SceneObject>& part : parts) part->Destroy();
    FrameLoop::Step(0.016);
    state.PauseTiming();
    benchmark::DoNotOptimize(parent->ChildCount());
    parent->Destroy();
    FrameLoop::Step(0.016);
    state.ResumeTiming();
  }
  FrameLoop::Shutdown();
}
BENCHMARK(DestroyObjects)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

}  // namespace
