#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/texture.h"

/// The glyphs that are drawn, packed into a few textures that all labels share. There are at most
/// `kPageCount` of them: when they are full, the page that was drawn least recently is cleared for
/// new glyphs, unless it was drawn in the current frame or the one before.
///
/// A glyph is drawn at one of a few sizes, the least that is not smaller than it is shown. While
/// the size that a text is shown at changes, from one frame to the next, it borrows the glyphs
/// that lie on the pages at a near size, and draws only those that are at no size near enough.
namespace Engine::GlyphAtlas {

inline constexpr int kPageCount = 8;
/// How many pages the glyphs of one text may lie on, so that the rest of the view keeps room.
inline constexpr int kPagesPerText = kPageCount / 2;

struct Glyph {
  /// Null for a blank.
  std::shared_ptr<Texture> texture;
  Rect uv;
  /// From the pen on the baseline, in shares of the font size.
  Rect box;
};

/// The pages that the glyphs of one text lie on. The text keeps it from one building of its mesh
/// to the next.
class Holding {
 public:
  /// Whether the glyphs found since the last `Clear` are all still where they were found, none was
  /// borrowed from another size, and none that was refused for want of room would find it now.
  /// Their pages count as drawn in the current frame.
  bool Keep();
  void Clear() {
    pages_.clear();
    crowded_ = false;
    borrowed_ = false;
  }

  /// A page, as it was when a glyph was found on it.
  struct Use {
    int page = 0;
    /// Rises each time the page is cleared.
    std::uint64_t generation = 0;
  };

 private:
  friend std::optional<Glyph> Find(char32_t code, float pixelSize, Holding& holding, bool resizing);

  std::vector<Use> pages_;
  bool crowded_ = false;
  bool borrowed_ = false;
};

/// For showing at a font size of about `pixelSize`, and added to `holding`. While the text is
/// `resizing` it may be borrowed from a near size. Where it would have `holding` lie on more than
/// `kPagesPerText` pages, or no page may be cleared for it, it is borrowed from any size on the
/// pages that `holding` may lie on; empty when there is none.
std::optional<Glyph> Find(char32_t code, float pixelSize, Holding& holding, bool resizing = false);

/// The size in pixels that glyphs are drawn at for showing at about `pixelSize`.
int DrawnSize(float pixelSize);

/// Begins a frame: from now on, only what is kept or found again counts as drawn in it.
void BeginFrame();

/// The pages that exist, at most `kPageCount`.
int PageCount();
/// How many glyphs the font has drawn for the pages so far.
std::uint64_t DrawnCount();

}  // namespace Engine::GlyphAtlas
