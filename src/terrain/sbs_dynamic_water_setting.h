#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"

namespace Zelt::SimBuildSystemV2 {

/// The textures, the material and the tunables of one kind of water. Its fields are listed in
/// water_setting_table.h.
class SBSDynamicWaterSetting : public Engine::Asset {
 public:
  using TexturePtr = std::shared_ptr<Engine::Texture>;
  using MaterialPtr = std::shared_ptr<Engine::Material>;

#define WATER_FIELD(Type, Name, ...) Type Name{__VA_ARGS__};
#define WATER_PROPERTY WATER_FIELD
#define WATER_GATED(Name, Switch, value) WATER_FIELD(float, Name, value)
#include "terrain/water_setting_table.h"

  static void Describe(Engine::Fields<SBSDynamicWaterSetting>& fields);

  // By corner mask: where that tile lies on a sheet, as (x, y, width, height) in fractions of it.
  static const std::vector<Engine::Vec4>& TerrainSheetRects();
  static const std::vector<Engine::Vec4>& PaddedTerrainSheetRects();

  /// Whether it has both sheets, and in one size. Otherwise only dry land is shown.
  bool HasTerrainData() const;
  /// Writes the water shader's properties over what `block` holds.
  void Apply(Engine::PropertyBlock& block) const;

 private:
  static std::vector<Engine::Vec4> BuildTerrainSheetRects(bool padded);

  void ApplyTable(Engine::PropertyBlock& block) const;
  void ApplySheets(Engine::PropertyBlock& block) const;
  void ApplyAnimatedCaustics(Engine::PropertyBlock& block) const;
};

}  // namespace Zelt::SimBuildSystemV2
