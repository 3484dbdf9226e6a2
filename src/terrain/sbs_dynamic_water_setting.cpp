/*
 * Turns one water setting into shader properties in a block that the caller owns. `Apply` writes
 * the sheets, the caustics and then the fields of the table, with the `Write` overloads choosing
 * the form by the type of each value. The tile rectangles depend only on the sheet layout, so they
 * are computed once and shared by all settings.
 */
#include "terrain/sbs_dynamic_water_setting.h"

#include "engine/content/fields.h"
#include "terrain/sbs_dual_grid.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

void Write(PropertyBlock& block, PropertyId id, float value) { block.Set(id, value); }

void Write(PropertyBlock& block, PropertyId id, bool value) { block.Set(id, value ? 1.0F : 0.0F); }

void Write(PropertyBlock& block, PropertyId id, Color value) { block.Set(id, value); }

void Write(PropertyBlock& block, PropertyId id, Vec2 value) { block.Set(id, Vec4(value, 0, 0)); }

// A null texture writes nothing, so the block keeps what it held under that name.
void Write(PropertyBlock& block, PropertyId id, const std::shared_ptr<Texture>& value) {
  if (value) block.Set(id, value);
}

}  // namespace

// The table is a list of macro calls, so each inclusion needs its own definitions. Here they
// register every entry as a field, a gated one as a plain float.
void SBSDynamicWaterSetting::Describe(Fields<SBSDynamicWaterSetting>& fields) {
#define WATER_FIELD(Type, Name, ...) fields.Add(#Name, &SBSDynamicWaterSetting::Name);
#define WATER_PROPERTY WATER_FIELD
#define WATER_GATED(Name, Switch, value) WATER_FIELD(float, Name, value)
#include "terrain/water_setting_table.h"
}
ENGINE_REGISTER_TYPE(SBSDynamicWaterSetting);

const std::vector<Vec4>& SBSDynamicWaterSetting::TerrainSheetRects() {
  static const std::vector<Vec4> rects = BuildTerrainSheetRects(false);
  return rects;
}

const std::vector<Vec4>& SBSDynamicWaterSetting::PaddedTerrainSheetRects() {
  static const std::vector<Vec4> rects = BuildTerrainSheetRects(true);
  return rects;
}

// The sizes must agree because one set of rectangles, chosen by the size of `TerrainSheet`, serves
// both sheets.
bool SBSDynamicWaterSetting::HasTerrainData() const {
  return TerrainSheet && TerrainDataSheet && TerrainSheet->Size() == TerrainDataSheet->Size();
}

void SBSDynamicWaterSetting::Apply(PropertyBlock& block) const {
  ApplySheets(block);
  ApplyAnimatedCaustics(block);
  ApplyTable(block);
}

std::vector<Vec4> SBSDynamicWaterSetting::BuildTerrainSheetRects(bool padded) {
  using namespace SBSDualGrid;
  const Vec2 sheet = padded ? Vec2(PaddedSheetW, PaddedSheetH) : Vec2(SheetW, SheetH);
  std::vector<Vec4> rects(TileCount);
  for (int b = 0; b < SBSDualGrid::Grid; ++b) {
    for (int a = 0; a < SBSDualGrid::Grid; ++a) {
      const RectInt tile = padded ? PaddedCoreRect(a, b) : TileRect(a, b);
      // Indexed by mask, not by position. On a plain sheet, tile (0, 0) has mask 4, so entry 4 is
      // (192/512, 0, 128/512, 74/296), or (0.375, 0, 0.25, 0.25).
      rects[LatticeMask(a, b)] = Vec4(tile.x, tile.y, tile.width, tile.height) / Vec4(sheet, sheet);
    }
  }
  return rects;
}

void SBSDynamicWaterSetting::ApplyTable(PropertyBlock& block) const {
// This runs twice a frame, so each name is looked up only the first time.
#define WRITE_PROPERTY(Name, value)           \
  static const PropertyId k##Name("_" #Name); \
  Write(block, k##Name, value);
// Entries declared as plain fields are not written here.
#define WATER_FIELD(...)
#define WATER_PROPERTY(Type, Name, ...) WRITE_PROPERTY(Name, Name)
// Switching it off sends 0 to the shader, while the field keeps its value.
#define WATER_GATED(Name, Switch, value) WRITE_PROPERTY(Name, (Switch) ? (Name) : 0.0F)
#include "terrain/water_setting_table.h"
#undef WRITE_PROPERTY
}

void SBSDynamicWaterSetting::ApplySheets(PropertyBlock& block) const {
  // Without a sheet the plain size stands in, which also keeps the division below away from zero.
  const Vec2i size =
      TerrainSheet ? TerrainSheet->Size() : Vec2i(SBSDualGrid::SheetW, SBSDualGrid::SheetH);
  const bool padded = SBSDualGrid::IsPaddedSheet(size.x, size.y);
  Write(block, "_TerrainSheetEnabled", TerrainSheet != nullptr);
  Write(block, "_TerrainDataReady", HasTerrainData());
  // A texture is written in either case, so that a reused block does not keep the sheet of another
  // setting.
  block.Set("_TerrainSheet", TerrainSheet ? TerrainSheet : Texture::Black());
  block.Set("_TerrainDataSheet", HasTerrainData() ? TerrainDataSheet : Texture::White());
  block.Set("_TerrainSheetRects", padded ? PaddedTerrainSheetRects() : TerrainSheetRects());
  block.Set("_TerrainSheetSize", Vec4(size, 1.0F / Vec2(size)));
  block.Set("_TerrainTilePadding", padded ? float{SBSDualGrid::TilePadding} : 0.0F);
}

void SBSDynamicWaterSetting::ApplyAnimatedCaustics(PropertyBlock& block) const {
  // The flag needs the atlas as well as the switch; the black texture only fills the slot.
  Write(block, "_AnimatedCausticsEnabled", AnimatedCausticsEnabled && AnimatedCausticsAtlas);
  block.Set("_AnimatedCausticsAtlas",
            AnimatedCausticsAtlas ? AnimatedCausticsAtlas : Texture::Black());
  block.Set("_AnimatedCausticsParams",
            Vec4(AnimatedCausticsPeriod, AnimatedCausticsContrast, AnimatedCausticsHalo, 0));
}

}  // namespace Zelt::SimBuildSystemV2
