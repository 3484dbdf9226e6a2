#pragma once

#include <span>
#include <vector>

namespace Engine {

struct MeasuredCharacter {
  char32_t code = 0;
  float advance = 0;
};

/// The characters from `begin` up to but without `end`.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  /// Without the blanks at its end.
  float width = 0;
};

/// Breaks at line feeds, and where a line would grow beyond `maxWidth`: after a blank or a hyphen,
/// or beside a Chinese character, but never so that closing punctuation begins a line or opening
/// punctuation ends one. A word that is too long for a line of its own is cut.
std::vector<TextLine> BreakLines(std::span<const MeasuredCharacter> text, float maxWidth);

}  // namespace Engine
