#include <benchmark/benchmark.h>

#include <string>

#include "engine/behavior/behavior_graph.h"
#include "engine/content/asset_source.h"

namespace {

using namespace Engine;

/// A graph file of that many nodes, each with eight children until they run out, read from its
/// text.
void ReadBehaviorGraph(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::string text = R"({"root": "n0", "nodes": {)";
  for (int node = 0; node < count; ++node) {
    if (node > 0) text += ',';
    text += R"("n)" + std::to_string(node) + R"(": {"node": "sequence", "children": [)";
    for (int child = 8 * node + 1; child <= 8 * node + 8 && child < count; ++child) {
      if (child > 8 * node + 1) text += ',';
      text += R"("n)" + std::to_string(child) + '"';
    }
    text += "]}";
  }
  text += "}}";

  for ([[maybe_unused]] auto iteration : state) {
    benchmark::DoNotOptimize(
        BehaviorGraphAsset::FromFile({"Graph.json", text, BuiltInResources()}));
  }
}
BENCHMARK(ReadBehaviorGraph)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
