/*
 * Describes three tile types to the authoring system and decides which sprite two of them show. A
 * sub-tile's weak link to its master is read and written as a shared pointer, and a master fills
 * in that link on loading if it has expired.
 */
#include "simbuild/sbs_tiles.h"

#include "engine/render/sprite.h"

namespace Zelt::SimBuildSystem {

using namespace Engine;

static void ReadAuthored(const AuthoredValue& from, std::weak_ptr<SBSTile>& to) {
  // The weak pointer does not own the tile: unless something else holds it, `to` has expired as
  // soon as this returns.
  to = ReadAs<std::shared_ptr<SBSTile>>(from);
}

static FieldKind FieldKindOf(std::type_identity<std::weak_ptr<SBSTile>> /*tile*/) {
  return KindOfValue<std::shared_ptr<SBSTile>>();
}

static std::string WriteAuthored(const std::weak_ptr<SBSTile>& from) {
  // An expired master is written as a null pointer.
  return Engine::WriteAuthored(from.lock());
}

void SBSEditTile::Describe(Fields<SBSEditTile>& fields) {
  fields.Include<Tile>();
  fields.Add("Mark", &SBSEditTile::Mark);
  fields.Add("ShowAlways", &SBSEditTile::ShowAlways);
}
ENGINE_REGISTER_TYPE(SBSEditTile);

TileData SBSEditTile::GetTileData(Vec3i cell, const Tilemap& tilemap) const {
  TileData data = Tile::GetTileData(cell, tilemap);
  if (!ShowAlways) data.sprite = nullptr;
  return data;
}

void SBSSubTile::Describe(Fields<SBSSubTile>& fields) { fields.Add("Master", &SBSSubTile::Master); }
ENGINE_REGISTER_TYPE(SBSSubTile);

void SBSTile::Describe(Fields<SBSTile>& fields) {
  fields.Add("Size", &SBSTile::Size);
  fields.Add("Id", &SBSTile::Id);
  fields.Add("GridSprite", &SBSTile::GridSprite);
  fields.Add("Template", &SBSTile::Template);
  fields.Add("SubTile", &SBSTile::SubTile);
  fields.Add("ShowAlways", &SBSTile::ShowAlways);
}
ENGINE_REGISTER_TYPE(SBSTile);

TileData SBSTile::GetTileData(Vec3i /*cell*/, const Tilemap& /*tilemap*/) const {
  TileData data;
  if (ShowAlways) data.sprite = GridSprite;
  return data;
}

void SBSTile::OnLoaded() {
  // A sub-tile that was loaded first could not keep its master alive until now.
  if (SubTile && SubTile->Master.expired()) {
    // `shared_from_this` needs a tile that a shared pointer already owns. Of two tiles with the
    // same sub-tile, the first loaded stays its master while it lives.
    SubTile->Master = std::static_pointer_cast<SBSTile>(shared_from_this());
  }
}

}  // namespace Zelt::SimBuildSystem
