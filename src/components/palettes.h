#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/fields.h"

namespace Quarn::Components {

struct NamedColor {
  std::string name;
  Engine::Color color;

  static void Describe(Engine::Fields<NamedColor>& fields);
};

/// Colours by name.
class ColorPalette : public Engine::Asset {
 public:
  /// Where an editor offers to create one.
  static constexpr std::string_view kMenuPath = "QuarnComponents/ColorPalette";

  std::vector<NamedColor> ColorList;

  static void Describe(Engine::Fields<ColorPalette>& fields);

  /// The first of exactly that name.
  std::optional<Engine::Color> Find(std::string_view colorName) const;
};

/// Settings of lights by name, for the gameplay code.
class LightPalette : public Engine::Asset {
 public:
  static constexpr std::string_view kMenuPath = "QuarnComponents/LightPalette";

  struct LightPaletteEntry {
    std::string name;
    Engine::Color color;
    float intensity = 0;

    static void Describe(Engine::Fields<LightPaletteEntry>& fields);
  };

  std::vector<LightPaletteEntry> entries;

  static void Describe(Engine::Fields<LightPalette>& fields);
};

}  // namespace Quarn::Components
