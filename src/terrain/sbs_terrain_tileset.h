#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/tilemap/tile.h"
#include "terrain/sbs_dual_grid.h"
#include "terrain/sbs_dynamic_water_setting.h"

namespace Zelt::SimBuildSystemV2 {

/// Painted on a data tilemap, it makes that cell's builtin terrain.
class SBSTerrainMarkerTile : public Engine::Tile {
 public:
  int TerrainId = 0;

  static void Describe(Engine::Fields<SBSTerrainMarkerTile>& fields);
};

/// The look of one terrain: sixteen tiles, or the settings of its water.
class SBSTerrainTileset : public Engine::Asset {
 public:
  /// With 0 or less it gets no display layer.
  int TerrainId = 0;
  std::string DisplayName;
  /// By corner mask; the first is never used.
  std::vector<std::shared_ptr<Engine::TileBase>> Tiles{SBSDualGrid::TileCount};
  std::shared_ptr<Engine::Material> DisplayMaterial;
  int SortingOrder = 0;
  bool IsWater = false;
  std::shared_ptr<SBSDynamicWaterSetting> DynamicWater;
  std::shared_ptr<Engine::Shader> ReflectionCaptureShader;
  std::shared_ptr<SBSTerrainMarkerTile> Marker;
  Engine::Color EditorColor = Engine::Color::White();

  static void Describe(Engine::Fields<SBSTerrainTileset>& fields);

  /// Null for mask 0 and where there is no such tile.
  std::shared_ptr<Engine::TileBase> TileForMask(int mask) const;
};

}  // namespace Zelt::SimBuildSystemV2
