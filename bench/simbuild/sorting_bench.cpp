/*
 * Times two sorters: the cell grid, scanned directly, and the controller, which is given adapters
 * and then told to process them. The controller's benchmarks share a base that owns the objects
 * and shuts the frame loop down when it goes, and each scene fills it from its constructor. Two of
 * them register everything anew for each pass, while the third keeps the controller's state and
 * feeds it one moved object at a time.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/host/frame_loop.h"
#include "simbuild/entity/sbs_entity_part.h"
#include "simbuild/sbs_global_setting_v2.h"
#include "simbuild/sorting/sbs_sorting_adapter.h"
#include "simbuild/sorting/sbs_sorting_controller_v2.h"

namespace {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;

/// A chequerboard of entities of 4 by 4 cells.
void RowScan(benchmark::State& state) {
  constexpr int kEntitySide = 4;
  const auto side = static_cast<int>(state.range(0));
  SBSSortingGrid grid(side, side, 1, false);
  std::unordered_map<Vec2i, Ref<SBSEntityPart>> parts;
  for (SBSSortingCell& cell : grid.Cells()) {
    // Integer division gives the 4 by 4 block a cell lies in: (5, 2) is in block (1, 0), whose odd
    // sum leaves it empty.
    const Vec2i block = Vec2i(cell.X, cell.Y) / kEntitySide;
    if ((block.x + block.y) % 2 != 0) continue;
    Ref<SBSEntityPart>& part = parts[block];
    if (!part) {
      part = SceneObject::Create("part")->AddComponent<SBSEntityPart>();
      // The lookup above has already inserted this block, so the size counts it and ids start at
      // "entity1".
      part->SortingId = "entity" + std::to_string(parts.size());
    }
    cell.EntityPart = part;
  }
  for ([[maybe_unused]] auto iteration : state) grid.Sort();
  FrameLoop::Shutdown();
}
BENCHMARK(RowScan)->Arg(64)->Arg(256);

struct World {
  Ref<SBSSortingControllerV2> controller;
  std::vector<Ref<SBSSortingAdapter>> objects;

  World() {
    SBSGlobalSettingV2::Instance = std::make_shared<SBSGlobalSettingV2>();
    controller = SceneObject::Create("controller")->AddComponent<SBSSortingControllerV2>();
  }
  ~World() { FrameLoop::Shutdown(); }
  // The destructor shuts down the frame loop, so a copy would do it a second time.
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// A point at `position` whose collider spans from `low` to `high` around it.
  SBSSortingAdapter& Add(Vec3 position, Vec2 low, Vec2 high) {
    const Ref<SceneObject> object = SceneObject::Create("object");
    object->GetTransform().SetPosition(position);
    const auto collider = object->AddComponent<PolygonCollider2D>();
    collider->paths = Outline{{low, {high.x, low.y}, high, {low.x, high.y}}};
    // Read before the adapter is appended, so the first id is "object0" and none repeats.
    const std::string id = "object" + std::to_string(objects.size());
    const auto& adapter = objects.emplace_back(object->AddComponent<SBSSortingAdapter>());
    adapter->Collider = collider;
    adapter->isPoint = true;
    adapter->SetSortingId(id);
    adapter->SetRealSortingPoint(position);
    return *adapter;
  }

  // Clears first, so that a pass never starts from what an earlier one left in the controller.
  void RegisterAll() const {
    controller->ClearAll();
    for (const auto& object : objects) controller->AddOrUpdate(object);
  }

  /// Times whole passes over every object, registered anew before each.
  void TimeWholePasses(benchmark::State& state) const {
    for ([[maybe_unused]] auto iteration : state) {
      state.PauseTiming();
      RegisterAll();
      state.ResumeTiming();
      controller->Process();
    }
  }
};

/// Groups of four objects that overlap, five groups to a column, and as many columns as it takes.
struct Groups : World {
  explicit Groups(std::int64_t count) {
    for (int i = 0; i < count; ++i) {
      // Object 27 is the last of its four, in column 1 and row 1, at (3.6, 3.6). A group spans 1.6
      // units and groups start 3 apart, so objects overlap only within their own group.
      const Vec3 group(i / 20, i / 4 % 5, 0);
      Add(group * 3.0F + Vec3(i % 4, i % 4, 0) * 0.2F, {0, 0}, {1, 1});
    }
  }
};

/// Every object in one strip, five to a unit of its length, and a third of them walls whose
/// slopes make cycles with the points around them.
struct DenseStrip : World {
  explicit DenseStrip(std::int64_t count) {
    // A fixed seed gives the same strip on each run with the same library, so that times can be
    // compared.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(1.5F, 3.5F);
    std::uniform_real_distribution<float> slope(-0.6F, 0.6F);
    for (int i = 0; i < count; ++i) {
      const Vec3 position(across(random), 0.2F * static_cast<float>(i), 0);
      SBSSortingAdapter& object = Add(position, {-0.8F, -0.8F}, {0.8F, 0.8F});
      if (i % 3 != 0) continue;
      // Half the wall, from its middle to one end: a slope of 0.5 gives (1.2, 0.6), so the ends
      // lie 2.4 apart across the strip.
      const Vec3 half(1.2F, 1.2F * slope(random), 0);
      object.isPoint = false;
      object.SetWorldSortingPoint1(position - half);
      object.SetWorldSortingPoint2(position + half);
    }
  }
};

void SortAll(benchmark::State& state) { Groups(state.range(0)).TimeWholePasses(state); }
BENCHMARK(SortAll)->Arg(1'000)->Arg(10'000);

void SortOneMoved(benchmark::State& state) {
  const Groups world(state.range(0));
  world.RegisterAll();
  // The full first pass is made here, untimed, so the loop measures only what one moved object
  // costs.
  world.controller->Process();
  const Ref<SBSSortingAdapter>& mover = world.objects[world.objects.size() / 2];
  Vec3 step(0, 0.3F, 0);
  for ([[maybe_unused]] auto iteration : state) {
    mover->GetTransform().SetPosition(mover->GetWorldPosition() + step);
    // The sorting point is held apart from the transform, so it has to be set again after each
    // move.
    mover->SetRealSortingPoint(mover->GetWorldPosition());
    // Turned round each time, so the object swaps between two places and doesn't drift away from
    // its group.
    step = -step;
    world.controller->AddOrUpdate(mover);
    world.controller->Process();
  }
}
BENCHMARK(SortOneMoved)->Arg(10'000);

void SortDenseStrip(benchmark::State& state) { DenseStrip(state.range(0)).TimeWholePasses(state); }
BENCHMARK(SortDenseStrip)->Arg(250)->Arg(1'000);

}  // namespace
