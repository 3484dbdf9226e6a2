/*
 * Measures and draws single characters with SDL_ttf. Advance measures at one large size and
 * remembers the result, while Render draws at the size asked for and cuts off the transparent
 * border. Each opens a font of its own on first use, so the size that Render sets does not disturb
 * the measurements.
 */
#include "engine/canvas/text/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/error.h"

namespace Engine::Font {
namespace {

constexpr int kMeasuringSize = 1024;
constexpr int kBlanksPerTab = 4;

/// It stays open for the rest of the process.
TTF_Font* Open() {
  TTF_Font* font = TTF_Init() == 0 ? TTF_OpenFont(QUARN_FONT_FILE, kMeasuringSize) : nullptr;
  if (!font) {
    throw Error(ErrorKind::Io, std::string("The font cannot be opened: ") + TTF_GetError());
  }
  TTF_SetFontHinting(font, TTF_HINTING_NONE);
  return font;
}

bool IsControl(char32_t code) { return code < U' '; }

Color32 PixelOf(const SDL_Surface& surface, int x, int y) {
  // Rows lie `pitch` bytes apart, which can be more than the width times four.
  const auto* row = static_cast<const Uint8*>(surface.pixels) + std::ptrdiff_t{y} * surface.pitch;
  const Uint32 argb = reinterpret_cast<const Uint32*>(row)[x];
  return {255, 255, 255, static_cast<Uint8>(argb >> 24)};
}

/// `topLeft` is where the surface lies, seen from the pen.
GlyphImage CutToInk(const SDL_Surface& surface, Vec2i topLeft) {
  // The bounds start inside out, so the first inked pixel sets both; without ink, max stays at -1.
  Vec2i min(surface.w, surface.h);
  Vec2i max(-1);
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      if (PixelOf(surface, x, y).a == 0) continue;
      min = glm::min(min, {x, y});
      max = glm::max(max, {x, y});
    }
  }
  if (max.x < 0) return {};

  Image image(max - min + 1);
  for (int y = min.y; y <= max.y; ++y) {
    // Surface rows run downwards and image rows upwards, hence the flip.
    for (int x = min.x; x <= max.x; ++x) image.At(x - min.x, max.y - y) = PixelOf(surface, x, y);
  }
  // With a top of 20 and the lowest ink in row 24, the lower edge is 20 - 24 - 1 = -5, below the
  // baseline.
  return {std::move(image), topLeft + Vec2i(min.x, -max.y - 1)};
}

}  // namespace

float Advance(char32_t code) {
  if (IsControl(code)) return code == U'\t' ? kBlanksPerTab * Advance(U' ') : 0;
  static TTF_Font* const font = Open();
  static std::unordered_map<char32_t, int> advances;
  const auto [entry, isNew] = advances.try_emplace(code, 0);
  if (isNew) TTF_GlyphMetrics32(font, code, nullptr, nullptr, nullptr, nullptr, &entry->second);
  return static_cast<float>(entry->second) / kMeasuringSize;
}

GlyphImage Render(char32_t code, int pixelSize) {
  if (IsControl(code)) return {};
  static TTF_Font* const font = Open();
  TTF_SetFontSize(font, pixelSize);
  int left = 0;
  int top = 0;
  TTF_GlyphMetrics32(font, code, &left, nullptr, nullptr, &top, nullptr);
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      TTF_RenderGlyph32_Blended(font, code, {255, 255, 255, 255}), SDL_FreeSurface);
  if (!surface) return {};  // a character without width
  // Ink that reaches left of the pen or above the ascent moves the surface's corner out with it.
  return CutToInk(*surface, {std::min(left, 0), std::max(top, TTF_FontAscent(font))});
}

}  // namespace Engine::Font
