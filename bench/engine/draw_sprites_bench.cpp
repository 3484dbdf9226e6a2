/*
 * Times BuildFrame alone on a scene that never changes: one camera and a field of sprites that
 * share a single sprite. No frame is stepped between builds, and the counters describe the list as
 * the last build left it.
 */
#include <benchmark/benchmark.h>

#include "engine/host/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/frame_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace {

using namespace Engine;

/// Culling, ordering and batching: all of a frame's drawing but the device's own work.
void DrawSprites(benchmark::State& state) {
  SceneObject::Create("camera")->AddComponent<Camera>();
  const auto sprite = Sprite::Create(Texture::Create(Image({16, 16})));
  for (int i = 0; i < state.range(0); ++i) {
    const Ref<SpriteRenderer> renderer = SceneObject::Create("dot")->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    // 7919 has no factor in common with 1000, so the orders are scattered (0, 919, 838) and 5000
    // sprites put five on each value.
    renderer->sortingOrder = i * 7919 % 1000;
    renderer->GetTransform().SetLocalPosition(Vec3(i % 50 - 25, i / 50 % 100 - 50, 0) * 0.08F);
  }

  DrawList list;
  for ([[maybe_unused]] auto iteration : state) BuildFrame(list);
  state.counters["draw_calls"] = static_cast<double>(list.BatchCount());
  state.counters["sprites"] = static_cast<double>(list.Vertices().size()) / 4;
  FrameLoop::Shutdown();
}
BENCHMARK(DrawSprites)->Arg(5000);

}  // namespace
