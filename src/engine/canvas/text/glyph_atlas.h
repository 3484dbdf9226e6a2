#pragma once

#include <memory>

#include "engine/render/texture.h"

/// The glyphs that have been drawn so far, packed into a few textures that all labels share.
namespace Engine::GlyphAtlas {

struct Glyph {
  /// Null for a blank.
  std::shared_ptr<Texture> texture;
  Rect uv;
  /// From the pen on the baseline, in shares of the font size.
  Rect box;
};

/// For showing at a font size of about `pixelSize`.
const Glyph& Find(char32_t code, float pixelSize);

}  // namespace Engine::GlyphAtlas
