/*
 * Times three separate pieces of terrain work: painting single cells, rebuilding the ground around
 * water, and building the shore distance of a river. Each sets up its own object with fixed or
 * seeded input before the clock starts, and shuts the frame loop down at the end.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/host/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "terrain/river/reference_river_shore_distance.h"
#include "terrain/river/reference_river_surface.h"
#include "terrain/sbs_terrain_layers.h"
#include "terrain/sbs_world_ground_zones.h"

namespace {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;

constexpr int kRoad = 1002;
constexpr int kMeadow = 1003;

std::shared_ptr<SBSTerrainTileset> TilesetOf(int terrainId) {
  auto tileset = std::make_shared<SBSTerrainTileset>();
  tileset->TerrainId = terrainId;
  for (auto& tile : tileset->Tiles) tile = std::make_shared<Tile>();
  return tileset;
}

/// Paints a road on the meadow and takes it away again, by turns, at places all over the world.
void TerrainPaint(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  const Ref<SceneObject> world = SceneObject::Create("world");
  world->AddComponent<Grid>();
  const Ref<SBSTerrainLayers> terrain = world->AddComponent<SBSTerrainLayers>();
  terrain->Tilesets = {TilesetOf(kRoad), TilesetOf(kMeadow)};
  std::vector<SBSTerrainLayers::CellId> cells;
  cells.reserve(static_cast<std::size_t>(side) * side);
  // Row by row, so index i is cell (i % side, i / side).
  for (int i = 0; i < side * side; ++i) cells.push_back({{i % side, i / side}, kMeadow});
  terrain->SetBuiltinCells(cells, {0, 0, side, side});

  std::size_t step = 0;
  for ([[maybe_unused]] auto iteration : state) {
    // Halving the step gives the same cell twice running, once to paint and once to clear. 7919 is
    // odd and the cell counts are powers of two, so every cell comes up before any repeats. With a
    // side of 32, steps 2 and 3 give index 751, which is cell (15, 23).
    const Vec2i cell = cells[step / 2 * 7919 % cells.size()].first;
    terrain->SetOverride(cell.x, cell.y, step++ % 2 == 0 ? kRoad : 0);
  }
  FrameLoop::Shutdown();
}
BENCHMARK(TerrainPaint)->Arg(32)->Arg(256);

void GroundHoles(benchmark::State& state) {
  const RectInt area{0, 0, 220, 278};
  const Ref<SceneObject> object = SceneObject::Create("ground");
  const Ref<SBSWorldGroundZones> ground = object->AddComponent<SBSWorldGroundZones>();
  ground->GroundMeshFilter = object->AddComponent<MeshFilter>();
  ground->BakedRects = SBSWorldGroundZones::RasterizeGroundRect(area);
  // Seeded, so that the holes are the same on every run. Cells may repeat, so there can be
  // slightly fewer holes than the argument says.
  std::mt19937 chance(1);
  std::vector<Vec2i> water(state.range(0));
  for (Vec2i& cell : water) cell = {chance() % area.width, chance() % area.height};
  ground->SetWaterCells(water);

  for ([[maybe_unused]] auto iteration : state) ground->RebuildNow();
  FrameLoop::Shutdown();
}
BENCHMARK(GroundHoles)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

void ShoreDistance(benchmark::State& state) {
  const auto surface = SceneObject::Create("river")->AddComponent<ReferenceRiverSurface>();
  surface->Material = Material::Default();
  for (int x = 0; x < 90; ++x) {
    // The river is four cells wide and winds by up to six: at x = 9 the bend is 6, so it fills y
    // from 6 to 9.
    const auto bend = static_cast<int>(std::lround(6 * std::sin(x / 6.0)));
    for (int y = bend; y < bend + 4; ++y) surface->Cells.push_back({x, y, 1});
  }
  // Done before the loop, so that only the distance build is timed.
  surface->Rebuild();

  Vec4 rect;
  Vec2i size;
  for ([[maybe_unused]] auto iteration : state) {
    size = ReferenceRiverShoreDistance::Build(*surface, rect)->Size();
  }
  state.counters["width"] = size.x;
  state.counters["height"] = size.y;
  FrameLoop::Shutdown();
}
BENCHMARK(ShoreDistance)->Unit(benchmark::kMillisecond);

}  // namespace
