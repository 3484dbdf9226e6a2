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

/// A glyph at one of `kSizes`; those of one character lie together.
using Key = std::pair<char32_t, int>;
/// How many times larger or smaller a glyph that a resizing text borrows may be drawn: within the
/// first while it may still draw its own, and else within the second.
constexpr int kNearSizes = 2;
constexpr int kAnySize = 1 << 10;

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

/// A glyph that the font drew but that found no room, so that trying again does not draw it again.
struct Refused {
  Key key;
  Font::GlyphImage drawn;
};

struct Atlas {
  std::vector<Page> pages;
  /// The page that new glyphs go to while they fit.
  int filling = -1;
  std::uint64_t frame = 1;
  std::map<Key, Entry> glyphs;
  std::optional<Refused> refused;
  std::uint64_t drawnCount = 0;
};

Atlas& TheAtlas() {
  static Atlas atlas;
  return atlas;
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
  return kept && !((borrowed_ || crowded_) && HasRoom(atlas));
}

namespace {

bool Holds(const std::vector<Holding::Use>& uses, int index) {
  return std::ranges::any_of(uses, [&](const auto& use) { return use.page == index; });
}

/// Whether `holding` may lie on the page, which then counts as drawn.
bool Hold(Atlas& atlas, std::vector<Holding::Use>& uses, int index) {
  Page& page = atlas.pages[index];
  const bool held = Holds(uses, index);
  if (!held && uses.size() >= kPagesPerText) return false;
  if (!held) uses.push_back({index, page.generation});
  page.lastDrawn = atlas.frame;
  return true;
}

/// The glyph, where it is a blank or lies on a page that `uses` may hold.
std::optional<Glyph> Held(Atlas& atlas, const Entry& entry, std::vector<Holding::Use>& uses) {
  if (entry.page < 0 || Hold(atlas, uses, entry.page)) return entry.glyph;
  return std::nullopt;
}

/// Of the sizes at which the character of `key` lies on the pages, within a factor of `farthest`,
/// the one nearest to its own that `uses` may hold. A larger one is drawn smaller, and stays sharp.
std::optional<Glyph> Borrow(Atlas& atlas, Key key, std::vector<Holding::Use>& uses, int farthest) {
  const auto [code, size] = key;
  std::vector<std::pair<float, const Entry*>> near;
  for (auto it = atlas.glyphs.lower_bound({code, size / farthest});
       it != atlas.glyphs.end() && it->first.first == code && it->first.second <= farthest * size;
       ++it) {
    const auto other = static_cast<float>(it->first.second);
    near.emplace_back(other >= size ? other / size : 1.01F * size / other, &it->second);
  }
  std::ranges::sort(near, {}, [](const auto& candidate) { return candidate.first; });
  for (const auto& [distance, entry] : near) {
    if (const auto glyph = Held(atlas, *entry, uses)) return glyph;
  }
  return std::nullopt;
}

/// Whether a glyph could find room for `holding`, before the font draws it. `crowded` tells when
/// no page could be cleared for it.
bool MayFindRoom(const Atlas& atlas, const std::vector<Holding::Use>& uses, bool& crowded) {
  const bool mayHoldMore = uses.size() < kPagesPerText;
  if (atlas.filling >= 0 && (mayHoldMore || Holds(uses, atlas.filling))) return true;
  if (!mayHoldMore) return false;
  if (HasRoom(atlas)) return true;
  crowded = true;
  return false;
}

/// What the font draws for `key`, counted.
Font::GlyphImage Draw(Atlas& atlas, Key key) {
  if (atlas.refused && atlas.refused->key == key) {
    Font::GlyphImage drawn = std::move(atlas.refused->drawn);
    atlas.refused.reset();
    return drawn;
  }
  ++atlas.drawnCount;
  return Font::Render(key.first, key.second);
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

int DrawnSize(float pixelSize) {
  return *std::lower_bound(kSizes.begin(), kSizes.end() - 1, FloorToInt(pixelSize * kOversampling));
}

std::optional<Glyph> Find(char32_t code, float pixelSize, Holding& holding, bool resizing) {
  Atlas& atlas = TheAtlas();
  const Key key{code, DrawnSize(pixelSize)};
  const auto known = atlas.glyphs.find(key);
  if (known != atlas.glyphs.end()) {
    if (const auto glyph = Held(atlas, known->second, holding.pages_)) return glyph;
    // Else it is drawn again, onto a page that the text may lie on.
  }
  // While the size changes, a glyph is drawn only when it lies at no near size. One that finds no
  // room is shown at any size that it lies at; where a page may be cleared for it later, it is
  // tried again then.
  const auto borrow = [&](int farthest, bool again) {
    const auto glyph = Borrow(atlas, key, holding.pages_, farthest);
    if (glyph && glyph->texture && again) holding.borrowed_ = true;
    return glyph;
  };
  if (resizing) {
    if (const auto glyph = borrow(kNearSizes, true)) return glyph;
  }
  const auto refuse = [&] { return borrow(kAnySize, holding.crowded_); };
  if (!MayFindRoom(atlas, holding.pages_, holding.crowded_)) return refuse();

  Font::GlyphImage drawn = Draw(atlas, key);
  const auto& [image, offset] = drawn;
  if (image.Size() == Vec2i()) {
    atlas.glyphs[key] = {};
    return Glyph();
  }
  const Vec2i size = image.Size() + 2 * kMargin;
  const auto reserved = Reserve(atlas, holding.pages_, size, holding.crowded_);
  if (!reserved) {
    atlas.refused = {key, std::move(drawn)};
    return refuse();
  }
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
  Glyph glyph{page.texture, scaled(place, page.Side()), scaled(offset - Vec2(kMargin), key.second)};
  atlas.glyphs[key] = {glyph, index};
  return glyph;
}

void BeginFrame() { ++TheAtlas().frame; }

int PageCount() { return static_cast<int>(TheAtlas().pages.size()); }

std::uint64_t DrawnCount() { return TheAtlas().drawnCount; }

}  // namespace Engine::GlyphAtlas
