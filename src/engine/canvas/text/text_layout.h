#pragma once

#include <vector>

#include "engine/canvas/text/rich_text.h"

namespace Engine {

/// Where the characters of a text stand. The origin is the block's upper left corner, and y is up.
struct TextLayout {
  struct Place {
    /// As wide as the character's advance and as high as its line.
    Rect cell;
    float baseline = 0;
  };

  /// One for each character.
  std::vector<Place> places;
  Vec2 size;
};

/// `alignment` moves the shorter lines from the left (0) to the right (1) of the block.
TextLayout LayOutText(const RichText& text, float maxWidth, float alignment);

}  // namespace Engine
