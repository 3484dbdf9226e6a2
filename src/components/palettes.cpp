/*
 * Ties the members of the colour and light palettes to field names, and looks colours up by name.
 * Each list's entry type describes itself, apart from the asset that holds it.
 */
#include "components/palettes.h"

#include <algorithm>

namespace Quarn::Components {

using namespace Engine;

void NamedColor::Describe(Fields<NamedColor>& fields) {
  fields.Add("name", &NamedColor::name);
  fields.Add("color", &NamedColor::color);
}

void ColorPalette::Describe(Fields<ColorPalette>& fields) {
  fields.Add("ColorList", &ColorPalette::ColorList);
}
ENGINE_REGISTER_TYPE(ColorPalette);

// Compares names in list order, case included, so of two entries with one name the later is never
// returned. No match gives nullopt, not a default colour.
std::optional<Color> ColorPalette::Find(std::string_view colorName) const {
  const auto found = std::ranges::find(ColorList, colorName, &NamedColor::name);
  return found == ColorList.end() ? std::nullopt : std::optional(found->color);
}

void LightPalette::LightPaletteEntry::Describe(Fields<LightPaletteEntry>& fields) {
  fields.Add("name", &LightPaletteEntry::name);
  fields.Add("color", &LightPaletteEntry::color);
  fields.Add("intensity", &LightPaletteEntry::intensity);
}

void LightPalette::Describe(Fields<LightPalette>& fields) {
  fields.Add("entries", &LightPalette::entries);
}
ENGINE_REGISTER_TYPE(LightPalette);

}  // namespace Quarn::Components
