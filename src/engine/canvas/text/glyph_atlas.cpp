#include "engine/canvas/text/glyph_atlas.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engine/canvas/text/font.h"
#include "engine/render/graphics_device.h"

namespace Engine::GlyphAtlas {
namespace {

constexpr int kPageSize = 1024;
constexpr Color32 kClear = {.r = 255, .g = 255, .b = 255, .a = 0};
/// Clear texels around a glyph, for the filter to fade into.
constexpr int kMargin = 1;
/// Glyphs lie between pixels, and stay sharp there when they are drawn larger and scaled down.
constexpr float kOversampling = 1.5F;
/// Only these are drawn, so that resizing a window cannot fill the memory.
constexpr std::array kSizes = {16, 20, 24, 30, 36, 44, 54, 66, 80, 100, 128, 160};

using Key = std::pair<int, char32_t>;

/// A texture that is filled row by row, from its lower left corner.
struct Page {
  std::shared_ptr<Texture> texture;
  Vec2i cursor;
  int rowHeight = 0;
  std::uint64_t generation = 0;
  std::uint64_t lastDrawn = 0;
  /// Of the glyphs that have been placed on it since it was last cleared.
  std::vector<Key> keys;

  int Side() const { return texture->Size().x; }

  /// Where a rectangle of `size` would go; empty when the page is full.
  std::optional<Vec2i> PlaceFor(Vec2i size) const {
    Vec2i place = cursor;
    int height = rowHeight;
    if (place.x + size.x > Side()) place = {0, place.y + std::exchange(height, 0)};
    if (size.x > Side() || place.y + size.y > Side()) return std::nullopt;
    return place;
  }

  void Take(Vec2i place, Vec2i size) {
    if (place.y != cursor.y) rowHeight = 0;
    cursor = {place.x + size.x, place.y};
    rowHeight = std::max(rowHeight, size.y);
  }
};

/// A glyph, and the page that it lies on; none for a blank.
struct Entry {
  Glyph glyph;
  int page = -1;
};

struct Atlas {
  std::vector<Page> pages;
  /// The page that new glyphs go to while they fit.
  int filling = -1;
  std::uint64_t frame = 1;
  std::map<Key, Entry> glyphs;
};

Atlas& TheAtlas() {
  static Atlas atlas;
  return atlas;
}

int SizeFor(float pixelSize) {
  return *std::lower_bound(kSizes.begin(), kSizes.end() - 1, FloorToInt(pixelSize * kOversampling));
}

/// What was drawn in the frame before is likely to be drawn again in this one, later than the glyph
/// that needs room.
bool MayBeCleared(const Atlas& atlas, const Page& page) { return page.lastDrawn + 1 < atlas.frame; }

/// Whether a glyph that found no room would find it now.
bool HasRoom(const Atlas& atlas) {
  return atlas.pages.size() < kPageCount ||
         std::ranges::any_of(
             atlas.pages, [&](const Page& page) { return MayBeCleared(atlas, page); });
}

/// The page that has not been drawn for the longest time, cleared; else -1.
int ReusePage(Atlas& atlas) {
  int oldest = -1;
  for (int i = 0; i < static_cast<int>(atlas.pages.size()); ++i) {
    const Page& page = atlas.pages[i];
    if (!MayBeCleared(atlas, page)) continue;
    if (oldest < 0 || page.lastDrawn < atlas.pages[oldest].lastDrawn) oldest = i;
  }
  if (oldest < 0) return -1;

  Page& page = atlas.pages[oldest];
  for (const Key& key : page.keys) {
    const auto entry = atlas.glyphs.find(key);
    if (entry != atlas.glyphs.end() && entry->second.page == oldest) atlas.glyphs.erase(entry);
  }
  page.keys.clear();
  page.cursor = {};
  page.rowHeight = 0;
  ++page.generation;
  page.texture->EditPixels(
      [](Image& image) { std::fill_n(image.Data(), image.Size().x * image.Size().y, kClear); });
  return oldest;
}

/// A page never exceeds what the device can draw.
int PageSide() { return std::min(kPageSize, GraphicsDevice::MaxTextureSize()); }

/// A new page while there are fewer than the most, else a reused one; -1 when none may be reused.
int FreshPage(Atlas& atlas) {
  if (atlas.pages.size() == kPageCount) return ReusePage(atlas);
  atlas.pages.push_back({.texture = Texture::Create(Image(Vec2i(PageSide()), kClear))});
  return static_cast<int>(atlas.pages.size()) - 1;
}

}  // namespace

bool Holding::Keep() {
  Atlas& atlas = TheAtlas();
  bool kept = true;
  for (const Use& use : pages_) {
    Page& page = atlas.pages[use.page];
    if (page.generation != use.generation) {
      kept = false;
    } else {
      page.lastDrawn = atlas.frame;
    }
  }
  return kept && !(crowded_ && HasRoom(atlas));
}

namespace {

/// Whether `holding` may lie on the page, which then counts as drawn.
bool Hold(Atlas& atlas, std::vector<Holding::Use>& uses, int index) {
  Page& page = atlas.pages[index];
  const bool held = std::ranges::any_of(uses, [&](const auto& use) { return use.page == index; });
  if (!held && uses.size() >= kPagesPerText) return false;
  if (!held) uses.push_back({index, page.generation});
  page.lastDrawn = atlas.frame;
  return true;
}

/// The page and place of a free rectangle that `uses` may hold. `crowded` tells when no page could
/// be cleared for it.
std::optional<std::pair<int, Vec2i>> Reserve(Atlas& atlas, std::vector<Holding::Use>& uses,
                                             Vec2i size, bool& crowded) {
  if (atlas.filling >= 0) {
    const auto place = atlas.pages[atlas.filling].PlaceFor(size);
    if (place && Hold(atlas, uses, atlas.filling)) return std::pair(atlas.filling, *place);
  }
  if (uses.size() >= kPagesPerText || glm::max(size.x, size.y) > PageSide()) return std::nullopt;
  const int fresh = FreshPage(atlas);
  if (fresh < 0) {
    crowded = true;
    return std::nullopt;
  }
  atlas.filling = fresh;
  Hold(atlas, uses, fresh);
  return std::pair(fresh, Vec2i());
}

}  // namespace

std::optional<Glyph> Find(char32_t code, float pixelSize, Holding& holding) {
  Atlas& atlas = TheAtlas();
  const Key key{SizeFor(pixelSize), code};
  const auto known = atlas.glyphs.find(key);
  if (known != atlas.glyphs.end()) {
    const Entry& entry = known->second;
    if (entry.page < 0 || Hold(atlas, holding.pages_, entry.page)) return entry.glyph;
    // Else it is drawn again, onto a page that the text may lie on.
  }

  const auto [image, offset] = Font::Render(code, key.first);
  if (image.Size() == Vec2i()) {
    atlas.glyphs[key] = {};
    return Glyph();
  }
  const Vec2i size = image.Size() + 2 * kMargin;
  const auto reserved = Reserve(atlas, holding.pages_, size, holding.crowded_);
  if (!reserved) return std::nullopt;
  const auto [index, place] = *reserved;
  Page& page = atlas.pages[index];
  page.Take(place, size);
  page.keys.push_back(key);
  page.texture->EditPixels([&](Image& pixels) {
    for (int y = 0; y < image.Size().y; ++y) {
      for (int x = 0; x < image.Size().x; ++x) {
        pixels.At(place.x + kMargin + x, place.y + kMargin + y) = image.At(x, y);
      }
    }
  });
  const auto scaled = [size](Vec2 corner, int unit) {
    return Rect::FromMinMax(corner / Vec2(unit), (corner + Vec2(size)) / Vec2(unit));
  };
  Glyph glyph{page.texture, scaled(place, page.Side()), scaled(offset - Vec2(kMargin), key.first)};
  atlas.glyphs[key] = {glyph, index};
  return glyph;
}

void BeginFrame() { ++TheAtlas().frame; }

int PageCount() { return static_cast<int>(TheAtlas().pages.size()); }

}  // namespace Engine::GlyphAtlas
