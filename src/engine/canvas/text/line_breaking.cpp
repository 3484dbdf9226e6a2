/*
 * BreakLines calls TakeLine until the text is used up, each line beginning where the last one
 * ended. TakeLine adds up advances and remembers the latest permitted break, to which it returns
 * once a visible character overflows.
 */
#include "engine/canvas/text/line_breaking.h"

#include <string_view>

#include "engine/canvas/text/rich_text.h"

namespace Engine {
namespace {

constexpr std::u32string_view kClosing = U",.;:!?)]}%，。、；：！？）】》」』〉”’…～";
constexpr std::u32string_view kOpening = U"([{（【《「『〈“‘";
/// Lets a text that was measured fit the width that came of it.
constexpr float kRoundingSlack = 0.01F;

bool IsAmong(std::u32string_view set, char32_t code) { return set.find(code) != set.npos; }

bool IsBlank(char32_t code) { return IsAmong(U" \t\n\u3000", code); }

/// Of the scripts that are written without blanks.
bool StandsAlone(char32_t code) {
  return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x20000 || code == StyledCharacter::kSprite;
}

bool MayBreakBetween(char32_t before, char32_t after) {
  if (IsBlank(after) || IsAmong(kClosing, after) || IsAmong(kOpening, before)) return false;
  return IsBlank(before) || before == U'-' || StandsAlone(before) || StandsAlone(after);
}

TextLine TakeLine(std::span<const MeasuredCharacter> text, std::size_t begin, float maxWidth) {
  TextLine line{begin, begin, 0};
  TextLine atLastChance = line;
  for (float pen = 0; line.end < text.size();) {
    const auto [code, advance] = text[line.end];
    // The first character is taken whatever its width, so each line makes progress and BreakLines
    // comes to an end.
    if (line.end > begin) {
      if (MayBreakBetween(text[line.end - 1].code, code)) atLastChance = line;
      // Blanks may hang over the edge. With advances of 1 and a maximum of 3, "ab cd" gives "ab "
      // with width 2, then "cd".
      if (!IsBlank(code) && pen + advance > maxWidth + kRoundingSlack) {
        return atLastChance.end > begin ? atLastChance : line;
      }
    }
    pen += advance;
    if (!IsBlank(code)) line.width = pen;
    ++line.end;
    // The line feed belongs to the line it ends, so one at the end of the text adds no empty line.
    if (code == U'\n') break;
  }
  return line;
}

}  // namespace

std::vector<TextLine> BreakLines(std::span<const MeasuredCharacter> text, float maxWidth) {
  std::vector<TextLine> lines;
  for (std::size_t begin = 0; begin < text.size(); begin = lines.back().end) {
    lines.push_back(TakeLine(text, begin, maxWidth));
  }
  return lines;
}

}  // namespace Engine
