#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/template.h"
#include "engine/tilemap/tile.h"

namespace Zelt::SimBuildSystem {

/// The tile ids that have a meaning of their own.
struct SBSTileIds {
  static constexpr std::string_view Id_Vacant = "vacant";
  static constexpr std::string_view Id_Invalid = "invalid";

  static bool IsVacantTile(std::string_view tileId) { return tileId == Id_Vacant; }
  static bool IsInvalidTile(std::string_view tileId) { return tileId == Id_Invalid; }
};

/// Marks a cell for the gameplay code.
class SBSEditTile : public Engine::Tile, public SBSTileIds {
 public:
  std::string Mark;
  /// Without it the sprite is not drawn.
  bool ShowAlways = false;

  static void Describe(Engine::Fields<SBSEditTile>& fields);

  Engine::TileData GetTileData(Engine::Vec3i cell, const Engine::Tilemap& tilemap) const override;
};

class SBSTile;

/// Fills the further cells of an `SBSTile`, and shows nothing.
class SBSSubTile : public Engine::TileBase {
 public:
  /// Not owned, since the master owns its sub-tile.
  std::weak_ptr<SBSTile> Master;

  static void Describe(Engine::Fields<SBSSubTile>& fields);
};

/// Stands for an object that covers `Size` cells.
class SBSTile : public Engine::TileBase, public SBSTileIds {
 public:
  Engine::Vec2i Size;
  std::string Id;
  /// Drawn only with `ShowAlways`.
  std::shared_ptr<Engine::Sprite> GridSprite;
  std::shared_ptr<Engine::Template> Template;
  std::shared_ptr<SBSSubTile> SubTile;
  bool ShowAlways = false;

  static void Describe(Engine::Fields<SBSTile>& fields);

  /// Does nothing: sub-tiles are authored.
  void SetupSubTile() {}

  Engine::TileData GetTileData(Engine::Vec3i cell, const Engine::Tilemap& tilemap) const override;
  void OnLoaded() override;
};

}  // namespace Zelt::SimBuildSystem
