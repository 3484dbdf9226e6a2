#pragma once

#include "terrain/river/reference_river_surface.h"
#include "terrain/sbs_terrain_tileset.h"

namespace Zelt::SimBuildSystemV2 {

/// On the paint cursor's tilemap: one cell of water that follows the cursor.
class ReferenceRiverFloatingPreview : public Engine::Component {
 public:
  /// The tileset must have water settings.
  void Show(const SBSTerrainTileset& tileset);
  void Hide();

 private:
  void OnLateUpdate() override;
  bool RunsInEditMode() const override { return true; }

  void CreateSurface();
  void Synchronize();

  Engine::Ref<ReferenceRiverSurface> surface_;
  Engine::Vec3 position_;
};

}  // namespace Zelt::SimBuildSystemV2
