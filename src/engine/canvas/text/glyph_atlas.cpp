#include "engine/canvas/text/glyph_atlas.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engine/canvas/text/font.h"

namespace Engine::GlyphAtlas {
namespace {

constexpr int kPageSize = 1024;
/// Clear texels around a glyph, for the filter to fade into.
constexpr int kMargin = 1;
/// Glyphs lie between pixels, and stay sharp there when they are drawn larger and scaled down.
constexpr float kOversampling = 1.5F;
/// Only these are drawn, so that resizing a window cannot fill the memory.
constexpr std::array kSizes = {16, 20, 24, 30, 36, 44, 54, 66, 80, 100, 128, 160};

/// A texture that is filled row by row.
struct Page {
  std::shared_ptr<Texture> texture =
      Texture::Create(Image(Vec2i(kPageSize), {.r = 255, .g = 255, .b = 255, .a = 0}));
  Vec2i cursor;
  int rowHeight = 0;
};

/// Answers the texture and the place of a free rectangle.
std::pair<std::shared_ptr<Texture>, Vec2i> Reserve(Vec2i size) {
  static Page page;
  if (page.cursor.x + size.x > kPageSize) {
    page.cursor = {0, page.cursor.y + std::exchange(page.rowHeight, 0)};
  }
  if (page.cursor.y + size.y > kPageSize) page = {};
  const Vec2i place = page.cursor;
  page.cursor.x += size.x;
  page.rowHeight = std::max(page.rowHeight, size.y);
  return {page.texture, place};
}

Glyph Add(char32_t code, int pixelSize) {
  const auto [image, offset] = Font::Render(code, pixelSize);
  if (image.Size() == Vec2i()) return {};
  const Vec2i size = image.Size() + 2 * kMargin;
  const auto [texture, place] = Reserve(size);
  texture->EditPixels([&](Image& page) {
    for (int y = 0; y < image.Size().y; ++y) {
      for (int x = 0; x < image.Size().x; ++x) {
        page.At(place.x + kMargin + x, place.y + kMargin + y) = image.At(x, y);
      }
    }
  });
  const auto scaled = [size](Vec2 corner, int unit) {
    return Rect::FromMinMax(corner / Vec2(unit), (corner + Vec2(size)) / Vec2(unit));
  };
  return {texture, scaled(place, kPageSize), scaled(offset - Vec2(kMargin), pixelSize)};
}

}  // namespace

const Glyph& Find(char32_t code, float pixelSize) {
  static std::map<std::pair<int, char32_t>, Glyph> glyphs;
  const int size =
      *std::lower_bound(kSizes.begin(), kSizes.end() - 1, FloorToInt(pixelSize * kOversampling));
  const auto known = glyphs.find({size, code});
  return known != glyphs.end() ? known->second : glyphs[{size, code}] = Add(code, size);
}

}  // namespace Engine::GlyphAtlas
