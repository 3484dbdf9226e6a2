/*
 * Registers the marker tile and the tileset with their fields, and picks a terrain's tile by
 * corner mask for the display code.
 */
#include "terrain/sbs_terrain_tileset.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void SBSTerrainMarkerTile::Describe(Fields<SBSTerrainMarkerTile>& fields) {
  fields.Include<Tile>();
  fields.Add("TerrainId", &SBSTerrainMarkerTile::TerrainId);
}
ENGINE_REGISTER_TYPE(SBSTerrainMarkerTile);

void SBSTerrainTileset::Describe(Fields<SBSTerrainTileset>& fields) {
  fields.Add("TerrainId", &SBSTerrainTileset::TerrainId);
  fields.Add("DisplayName", &SBSTerrainTileset::DisplayName);
  fields.Add("Tiles", &SBSTerrainTileset::Tiles);
  fields.Add("DisplayMaterial", &SBSTerrainTileset::DisplayMaterial);
  fields.Add("SortingOrder", &SBSTerrainTileset::SortingOrder);
  fields.Add("IsWater", &SBSTerrainTileset::IsWater);
  fields.Add("DynamicWater", &SBSTerrainTileset::DynamicWater);
  fields.Add("ReflectionCaptureShader", &SBSTerrainTileset::ReflectionCaptureShader);
  fields.Add("Marker", &SBSTerrainTileset::Marker);
  fields.Add("EditorColor", &SBSTerrainTileset::EditorColor);
}
ENGINE_REGISTER_TYPE(SBSTerrainTileset);

// Mask 5 gives `Tiles[5]`. A list loaded with fewer entries yields null beyond its end, and mask 0
// is null even if the first slot is filled; callers take null as "no tile here".
std::shared_ptr<TileBase> SBSTerrainTileset::TileForMask(int mask) const {
  return mask > 0 && mask < std::ssize(Tiles) ? Tiles[mask] : nullptr;
}

}  // namespace Zelt::SimBuildSystemV2
