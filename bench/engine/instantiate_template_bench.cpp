/*
 * Writes one JSON text up front, then times parsing it and instantiating the result, so building
 * the string is not counted.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/asset_source.h"
#include "engine/host/frame_loop.h"
#include "engine/scene/template.h"

namespace {

using namespace Engine;

/// A template of that many child objects, read from its text and instantiated. Both are destroyed
/// outside the time taken.
void InstantiateTemplate(benchmark::State& state) {
  std::string text = R"({"name": "Root", "components": [{"type": "RectTransform"}], "children": [)";
  for (int i = 0; i < state.range(0); ++i) {
    // Before each child but the first, since JSON allows no comma after the last.
    if (i > 0) text += ',';
    text += R"({"name": "Child )" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "CanvasImage"}]})";
  }
  text += "]}";

  for ([[maybe_unused]] auto iteration : state) {
    std::shared_ptr<Template> read = Template::FromFile({"Many.json", text, BuiltInResources()});
    const Ref<SceneObject> instance = read->Instantiate();
    benchmark::DoNotOptimize(instance->ChildCount());
    state.PauseTiming();
    instance->Destroy();
    // Let go while the clock is stopped; at the end of the loop body its release would fall after
    // timing resumes.
    read.reset();
    state.ResumeTiming();
  }
  FrameLoop::Shutdown();
}
BENCHMARK(InstantiateTemplate)->Arg(1'000)->Arg(10'000)->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace
