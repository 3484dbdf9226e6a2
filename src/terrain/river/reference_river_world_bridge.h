#pragma once

#include <optional>

#include "simbuild/cells.h"
#include "terrain/river/reference_river_surface.h"

namespace Zelt::SimBuildSystemV2 {

class SBSTerrainLayers;

/// Keeps a water surface in step with a terrain, and tells the reflection on its own object what
/// stands near the water.
class ReferenceRiverWorldBridge : public Engine::Component {
 public:
  Engine::Ref<SBSTerrainLayers> Source;
  Engine::Ref<ReferenceRiverSurface> Surface;
  int WaterTerrainId = 1001;
  /// Real time between two searches for what is reflected.
  float PollSeconds = 1;

  static void Describe(Engine::Fields<ReferenceRiverWorldBridge>& fields);

  /// It does so itself whenever the terrain has changed. The surface is rebuilt only if the water
  /// cells or the grid are not what they were.
  void Synchronize();
  void RefreshReflections();

 private:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  bool RunsInEditMode() const override { return true; }
  bool AllowsMultiple() const override { return false; }

  /// Nothing when the terrain has no grid.
  std::optional<CellFrame> TerrainFrame() const;
  CellSet WaterCells() const;
  void CopyLook() const;

  CellSet previous_;
  /// The terrain's, when it was last followed.
  std::optional<int> revision_;
  double next_ = 0;
};

}  // namespace Zelt::SimBuildSystemV2
