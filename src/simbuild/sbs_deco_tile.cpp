/*
 * Gives the engine the named fields of two tile types and answers what a decoration's cell shows.
 * The sub tile only keeps a pointer to its master and overrides nothing.
 */
#include "simbuild/sbs_deco_tile.h"

#include "engine/content/fields.h"
#include "engine/render/sprite.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void SBSDecoTile::TileSprite::Describe(Fields<TileSprite>& fields) {
  fields.Add("Pos", &TileSprite::Pos);
  fields.Add("Sprite", &TileSprite::Sprite);
}

void SBSDecoTile::Describe(Fields<SBSDecoTile>& fields) {
  fields.Add("Size", &SBSDecoTile::Size);
  fields.Add("CellSubdivVersion", &SBSDecoTile::CellSubdivVersion);
  fields.Add("TileSprites", &SBSDecoTile::TileSprites);
  fields.Add("Sprite", &SBSDecoTile::Sprite);
}
ENGINE_REGISTER_TYPE(SBSDecoTile);

// Cell and tilemap are ignored, so `Size` and `TileSprites` have no influence on what is shown.
TileData SBSDecoTile::GetTileData(Vec3i /*cell*/, const Tilemap& /*tilemap*/) const {
  TileData data;
  data.sprite = Sprite;
  return data;
}

void SBSSubDecoTile::Describe(Fields<SBSSubDecoTile>& fields) {
  fields.Add("Master", &SBSSubDecoTile::Master);
}
ENGINE_REGISTER_TYPE(SBSSubDecoTile);

}  // namespace Zelt::SimBuildSystemV2
