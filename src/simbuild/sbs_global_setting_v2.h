#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/palettes.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/tilemap/tile.h"

namespace Zelt::SimBuildSystemV2 {

struct SBSTileInfo {
  std::string Name;
  std::shared_ptr<Engine::TileBase> Tile;

  static void Describe(Engine::Fields<SBSTileInfo>& fields);
};

/// The settings that the whole sim-build system shares.
class SBSGlobalSettingV2 : public Engine::Asset {
 public:
  /// The gameplay code sets it before any sim-build object is created.
  static std::shared_ptr<SBSGlobalSettingV2> Instance;
  /// `Instance`, or a null-reference error that names the object of `user`.
  static const SBSGlobalSettingV2& Required(const Engine::Component* user = nullptr);

  std::shared_ptr<Engine::TileBase> blankTile;
  std::vector<SBSTileInfo> SBSTileList;
  /// The object layer of placed entities.
  std::string EntityLayerMaskName;
  Engine::LayerMask EntityLayerMask;
  int MaxHouseFloorNum = 5;
  bool EnableSortingDebugLog = false;
  /// The width of the sorting controller's strips, in world units.
  int SortingGridSize = 5;
  Engine::Vec2 DefaultTileSize{0.64F, 0.37F};
  int BaseSortingOrder = -30000;
  /// The first order that the sorting controller gives.
  int TopoBaseSortingOrder = 10000;
  std::shared_ptr<Quarn::Components::ColorPalette> ColorPalette;

  static void Describe(Engine::Fields<SBSGlobalSettingV2>& fields);

  // Each of these is looked up until it is found, and then kept.
  /// -1 while the app has no such layer.
  int EntityLayer() const;
  Engine::SortingLayer GetSBSTopLayerId() const;
  Engine::SortingLayer GetSBSEntityLayerId() const;

  /// Null when there is none of that name.
  std::shared_ptr<Engine::TileBase> GetTile(std::string_view tileName) const;
  /// Transparent black without the settings, a palette or such a colour.
  static Engine::Color GetColor(std::string_view colorName);

 private:
  mutable int entityLayer_ = -1;
  mutable Engine::SortingLayer topSortingLayer_{-1};
  mutable Engine::SortingLayer entitySortingLayer_{-1};
};

}  // namespace Zelt::SimBuildSystemV2
