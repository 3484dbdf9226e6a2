#pragma once

#include "engine/render/image.h"

/// The one typeface of all labels, which has Chinese and Latin letters.
namespace Engine::Font {

struct GlyphImage {
  /// White, and cut to the ink; empty for a blank.
  Image image;
  /// From the pen on the baseline to the lower left corner, in pixels.
  Vec2 offset;
};

/// How far the pen moves, as a share of the font size. It does not depend on that size, so a text
/// breaks in the same places on every screen.
float Advance(char32_t code);
GlyphImage Render(char32_t code, int pixelSize);

}  // namespace Engine::Font
