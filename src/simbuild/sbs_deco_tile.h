#pragma once

#include <memory>
#include <vector>

#include "engine/tilemap/tile.h"

namespace Zelt::SimBuildSystemV2 {

/// A decoration, such as a flooring or a wallpaper, that covers `Size` cells.
class SBSDecoTile : public Engine::TileBase {
 public:
  struct TileSprite {
    Engine::Vec2i Pos;
    std::shared_ptr<Engine::Sprite> Sprite;

    static void Describe(Engine::Fields<TileSprite>& fields);
  };

  Engine::Vec2i Size;
  int CellSubdivVersion = 0;
  /// For the gameplay code.
  std::vector<TileSprite> TileSprites;
  /// What its cell shows.
  std::shared_ptr<Engine::Sprite> Sprite;

  static void Describe(Engine::Fields<SBSDecoTile>& fields);

  Engine::TileData GetTileData(Engine::Vec3i cell, const Engine::Tilemap& tilemap) const override;
};

/// Fills the further cells of a decoration, and shows nothing.
class SBSSubDecoTile : public Engine::TileBase {
 public:
  std::shared_ptr<SBSDecoTile> Master;

  static void Describe(Engine::Fields<SBSSubDecoTile>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
