#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "terrain/sbs_terrain_layers.h"
#include "terrain/sbs_world_ground_zones.h"

namespace Sample {

/// Paints terrain with the pointer, anywhere on the ground but in its zones. A cursor shows what
/// would be painted; a stroke is a preview until it ends. It also keeps the ground's holes under
/// the water.
class TerrainBrush : public Engine::Component {
 public:
  static constexpr int kEraser = 0;
  static constexpr int kWater = 1001;
  static constexpr int kRoad = 1002;

  Engine::Ref<Zelt::SimBuildSystemV2::SBSTerrainLayers> terrain;
  Engine::Ref<Zelt::SimBuildSystemV2::SBSWorldGroundZones> ground;
  /// The river's own tiles would bring along the grass that hides the holes in the ground.
  std::shared_ptr<Zelt::SimBuildSystemV2::SBSTerrainTileset> waterCursor;

  static void Describe(Engine::Fields<TerrainBrush>& fields);

  /// Takes up the brush for a terrain, or puts it down if it is the one in hand. While one is in
  /// hand, the furniture stays where it is.
  void Toggle(int terrainId);

 private:
  void OnStart() override;
  void OnUpdate() override;

  /// Nothing where it may not paint.
  std::optional<Engine::Vec2i> CellUnder(Engine::Vec2 screenPoint) const;
  void MoveCursor(std::optional<Engine::Vec2i> cell) const;
  void Extend(Engine::Vec2i cell);
  void Commit();
  void CutHoles() const;

  std::optional<int> inHand_;
  Engine::Ref<Engine::Tilemap> cursor_;
  std::vector<Engine::Vec2i> stroke_;
};

}  // namespace Sample
