/*
 * Splits, joins, trims, compares and parses text, and turns the bytes of a file into UTF-8. The
 * functions share no changing state; they take views and return strings or values of their own.
 * `ParseInt` narrows what `ParseInt64` reads, and that trims first. `DecodeText` chooses by the
 * leading mark: wide encodings pass through `CodeUnits` and `ToUtf8`, and the rest is taken as
 * UTF-8 and repaired.
 */
#include "engine/base/text.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace Engine {
namespace {

using namespace std::string_view_literals;

// Strings and not characters, as those from U+0085 on take two or three bytes in UTF-8.
constexpr std::array kWhiteSpace = {" "sv,      "\t"sv,     "\n"sv,     "\r"sv,     "\v"sv,
                                    "\f"sv,     "\u0085"sv, "\u00a0"sv, "\u1680"sv, "\u2000"sv,
                                    "\u2001"sv, "\u2002"sv, "\u2003"sv, "\u2004"sv, "\u2005"sv,
                                    "\u2006"sv, "\u2007"sv, "\u2008"sv, "\u2009"sv, "\u200a"sv,
                                    "\u2028"sv, "\u2029"sv, "\u202f"sv, "\u205f"sv, "\u3000"sv};

struct WideEncoding {
  // Its length is also the width of a code unit: two bytes or four.
  std::string_view mark;
  bool bigEndian;
};

// The longer marks first: that of little-endian UTF-32 begins with that of UTF-16.
constexpr std::array kWideEncodings = {
    WideEncoding{"\xff\xfe\0\0"sv, false}, WideEncoding{"\0\0\xfe\xff"sv, true},
    WideEncoding{"\xff\xfe"sv, false}, WideEncoding{"\xfe\xff"sv, true}};

std::u32string CodeUnits(std::string_view bytes, const WideEncoding& encoding) {
  const std::size_t width = encoding.mark.size();
  std::u32string units;
  // Starts behind the mark. Bytes at the end that do not fill a unit are dropped.
  for (std::size_t at = width; at + width <= bytes.size(); at += width) {
    char32_t unit = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // The most significant byte goes first: little-endian 41 00 is read as 00, then 41, and
      // gives 0x0041.
      const std::size_t byte = encoding.bigEndian ? i : width - 1 - i;
      unit = unit << 8 | static_cast<unsigned char>(bytes[at + byte]);
    }
    units += unit;
  }
  return units;
}

std::string ToUtf8(const std::u32string& units) {
  const auto within = [](char32_t unit, char32_t low, char32_t high) {
    return unit >= low && unit <= high;
  };
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t point = units[i];
    // 0xd83d and 0xde00 give 0x10000 + 0xf400 + 0x200 = 0x1f600. After the last unit the string
    // yields its terminating zero, which completes no pair.
    if (within(point, 0xd800, 0xdbff) && within(units[i + 1], 0xdc00, 0xdfff)) {
      point = 0x10000 + ((point - 0xd800) << 10) + (units[++i] - 0xdc00);
    }
    // Half a pair on its own, or a value beyond Unicode, becomes the replacement character;
    // `utf8::append` would throw on it.
    const bool valid = point <= 0x10ffff && !within(point, 0xd800, 0xdfff);
    utf8::append(valid ? point : U'\ufffd', text);
  }
  return text;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (true) {
    const std::size_t end = text.find(separator);
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    // Compares addresses, so a later piece with the same text as the first still gets its
    // separator.
    if (&piece != pieces.data()) text += separator;
    text += piece;
  }
  return text;
}

std::string Trim(std::string_view text) {
  // Repeats until a pass removes nothing, because the blanks are tried in a fixed order: of "\t x"
  // the first pass takes the tab and only the second the space.
  for (std::size_t before = 0; before != text.size();) {
    before = text.size();
    for (const std::string_view blank : kWhiteSpace) {
      if (text.starts_with(blank)) text.remove_prefix(blank.size());
      if (text.ends_with(blank)) text.remove_suffix(blank.size());
    }
  }
  return std::string(text);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Goes byte by byte. `std::tolower` is undefined for negative values, hence the unsigned
  // parameters.
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  std::string digits = Trim(text);
  // `std::from_chars` accepts a minus but no plus. "+-5" keeps its plus and is refused.
  if (digits.starts_with('+') && !digits.starts_with("+-")) digits.erase(0, 1);
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, failure] = std::from_chars(digits.data(), end, value);
  // Refuses an empty text, a number that overflows, and one with something behind it, such as
  // "12x".
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  const std::optional<std::int64_t> value = ParseInt64(text);
  if (!value || !std::in_range<std::int32_t>(*value)) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::string DecodeText(std::string_view bytes) {
  for (const WideEncoding& encoding : kWideEncodings) {
    if (bytes.starts_with(encoding.mark)) return ToUtf8(CodeUnits(bytes, encoding));
  }
  if (bytes.starts_with("\xef\xbb\xbf")) bytes.remove_prefix(3);
  // The closing blank keeps a sequence that is cut short at the very end from being an error.
  std::string text = utf8::replace_invalid(std::string(bytes) + " ");
  text.pop_back();
  return text;
}

}  // namespace Engine
