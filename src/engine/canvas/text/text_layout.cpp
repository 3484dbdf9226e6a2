/*
 * Breaks a text into lines and gives each character a cell, with the lines stacked downward from y
 * = 0. The advances measured first feed the line breaker, whose ranges then index both the
 * measured and the styled characters, so those two must keep the same order and length.
 */
#include "engine/canvas/text/text_layout.h"

#include <algorithm>

#include "engine/canvas/text/font.h"
#include "engine/canvas/text/line_breaking.h"

namespace Engine {
namespace {

// In shares of the font size.
constexpr float kLineHeight = 1.3F;
constexpr float kBaselineDepth = 1;
constexpr float kSpriteAdvance = 1.2F;

std::vector<MeasuredCharacter> Measure(const RichText& text) {
  std::vector<MeasuredCharacter> measured;
  measured.reserve(text.characters.size());
  for (const StyledCharacter& character : text.characters) {
    const float advance = character.sprite >= 0 ? kSpriteAdvance : Font::Advance(character.code);
    measured.push_back({character.code, advance * character.size});
  }
  return measured;
}

float LargestSize(const RichText& text, const TextLine& line) {
  float size = 0;
  for (std::size_t i = line.begin; i < line.end; ++i) {
    size = std::max(size, text.characters[i].size);
  }
  return size;
}

}  // namespace

TextLayout LayOutText(const RichText& text, float maxWidth, float alignment) {
  const std::vector<MeasuredCharacter> measured = Measure(text);
  const std::vector<TextLine> lines = BreakLines(measured, maxWidth);
  TextLayout layout;
  // The widest line must be known before any is placed, since alignment moves each line within
  // that width.
  for (const TextLine& line : lines) layout.size.x = std::max(layout.size.x, line.width);

  for (const TextLine& line : lines) {
    const float size = LargestSize(text, line);
    // Taken before the height grows: a first line of size 10 has its baseline at -10 and its cells
    // at -13, where the next line starts.
    const float baseline = -layout.size.y - size * kBaselineDepth;
    layout.size.y += size * kLineHeight;
    float pen = (layout.size.x - line.width) * alignment;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Rect cell{pen, -layout.size.y, measured[i].advance, size * kLineHeight};
      layout.places.push_back({cell, baseline});
      pen += cell.width;
    }
  }
  return layout;
}

}  // namespace Engine
