#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace Engine {

/// One character of a text, or a sprite that stands in it, with the look that its tags give it.
struct StyledCharacter {
  static constexpr char32_t kSprite = U'\uFFFC';

  char32_t code = 0;
  float size = 0;
  /// Nothing where the label's own colour holds.
  std::optional<Color> color;
  /// An index into the text's links, or -1.
  int link = -1;
  /// An index into the text's sprites, or -1.
  int sprite = -1;
};

struct RichText {
  std::vector<StyledCharacter> characters;
  std::vector<std::string> linkIds;
  std::vector<std::string> spriteNames;
};

/// Reads the tags of a UTF-8 text. They nest, and a value may stand in quotes:
///
///     <color=#e8743b>..</color>   also #rrggbbaa, or a plain name such as red
///     <size=40>..</size>
///     <link="https://example.org">..</link>
///     <sprite name="coin">
///
/// Whatever is not one of these is ordinary text.
RichText ParseRichText(std::string_view markup, float size);

}  // namespace Engine
