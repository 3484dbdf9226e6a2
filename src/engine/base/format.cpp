/*
 * Fills patterns such as "{0,-8:F2}" with arguments turned into text. `FillHoles` walks the
 * pattern and asks a callback for the text of each hole; `FormatWith` supplies one that looks the
 * argument up by index. `FormatArg::Text` then picks the formatter by the type held, and integers
 * go on to the real-number formatter for formats other than D and X. Alignment is applied last, to
 * the finished text. Malformed input ends in `ThrowBadFormat`.
 */
#include "engine/base/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/error.h"
#include "engine/base/text.h"

namespace Engine {
namespace {

constexpr auto kNowhere = std::string_view::npos;
constexpr int kMaxDigits = 99;
constexpr int kMaxAlignment = 10'000;

[[noreturn]] void ThrowBadFormat(std::string_view what, std::string_view text) {
  throw Error(ErrorKind::Format, fmt::format("{} in \"{}\"", what, text));
}

// Reads the count after the format letter: "F3" gives 3, and a lone "F" the fallback. `format`
// must not be empty. Text that is no number becomes -1 and fails the range check.
int DigitCount(std::string_view format, int fallback) {
  if (format.size() == 1) return fallback;
  const int count = ParseInt(format.substr(1)).value_or(-1);
  if (count < 0 || count > kMaxDigits) ThrowBadFormat("bad digit count", format);
  return count;
}

std::string WithThousands(std::string number) {
  const std::size_t first = number.starts_with('-') ? 1 : 0;
  // Works leftwards from the point, or from the end without one: "1234567.89" becomes
  // "1234,567.89", then "1,234,567.89". `first` leaves out the sign, so "-123" does not become
  // "-,123".
  for (std::size_t at = std::min(number.find('.'), number.size()); at > first + 3; at -= 3) {
    number.insert(at - 3, ",");
  }
  return number;
}

/// "00", "0.0", "0.##": a zero is a digit that always shows, a hash one that shows when it counts.
std::string ByPlaceholders(double number, std::string_view format) {
  const std::size_t point = std::min(format.find('.'), format.size());
  const std::string_view decimals = format.substr(std::min(point + 1, format.size()));
  const auto zeros = [](std::string_view part) {
    return static_cast<std::size_t>(std::ranges::count(part, '0'));
  };
  // Rounds to as many decimals as there are placeholders, then drops trailing zeros down to the
  // count of '0' among them: 2.5 in "0.##" goes from "2.50" to "2.5". The '#' flag keeps the point
  // even with no decimals.
  std::vector<std::string> parts =
      Split(fmt::format("{:#.{}f}", std::abs(number), decimals.size()), '.');
  parts.resize(2);
  while (parts[1].size() > zeros(decimals) && parts[1].back() == '0') parts[1].pop_back();
  // The whole part is filled up to the zeros before the point, so 7 in "00" gives "07". The sign
  // is added afterwards, or the filling would stand before it.
  return fmt::format("{}{:0>{}}{}{}", number < 0 ? "-" : "", parts[0],
                     zeros(format.substr(0, point)), parts[1].empty() ? "" : ".", parts[1]);
}

// A template so that a float is not widened: the shortest text of 0.1F is "0.1", but as a double
// it would show the digits of its rounding error.
template <std::floating_point T>
std::string RealText(T number, std::string_view format) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
  if (format.empty()) return fmt::format("{}", number);
  // Must come before the switch, which knows formats only by their letter.
  if (format.find_first_not_of("0#.") == kNowhere) return ByPlaceholders(number, format);
  switch (format.front()) {
    case 'F':
    case 'f':
      return fmt::format("{:.{}f}", number, DigitCount(format, 2));
    case 'N':
    case 'n':
      return WithThousands(fmt::format("{:.{}f}", number, DigitCount(format, 2)));
    case 'P':
    case 'p':
      return fmt::format("{:.{}f}%", number * 100.0, DigitCount(format, 2));
    default:
      ThrowBadFormat("unknown number format", format);
  }
}

std::string DateText(DateTime moment, std::string_view pattern) {
  if (pattern.empty()) pattern = "yyyy-MM-dd HH:mm:ss";
  const LocalTime local(moment);
  std::string text;
  while (!pattern.empty()) {
    const char letter = pattern.front();
    // A run of one letter is one field and its length the least width: 5 under "MM" gives "05".
    // The search finds nothing when the run reaches the end, hence the `min`.
    const std::size_t run = std::min(pattern.find_first_not_of(letter), pattern.size());
    const auto padded = [run](auto number) { return fmt::format("{:0{}}", number, run); };
    const int year = static_cast<int>(local.date.year());
    switch (letter) {
      case 'y':
        text += padded(run > 2 ? year : year % 100);
        break;
      case 'M':
        text += padded(static_cast<unsigned>(local.date.month()));
        break;
      case 'd':
        text += padded(static_cast<unsigned>(local.date.day()));
        break;
      case 'H':
        text += padded(local.time.hours().count());
        break;
      case 'm':
        text += padded(local.time.minutes().count());
        break;
      case 's':
        text += padded(local.time.seconds().count());
        break;
      case 'f':
        // The count fills three digits and zeros follow up to seven, so 7 becomes "0070000" and
        // "fff" takes "007". A run beyond seven still gives seven digits.
        text += fmt::format("{:03}0000", local.time.subseconds().count()).substr(0, run);
        break;
      default:
        text.append(run, letter);
    }
    pattern.remove_prefix(run);
  }
  return text;
}

std::string Aligned(const std::string& text, int alignment) {
  // Counts characters rather than bytes by skipping UTF-8 continuation bytes, which have the form
  // 10xxxxxx. A two-byte letter thus takes one place.
  const auto characters = std::ranges::count_if(text, [](char c) { return (c & 0xc0) != 0x80; });
  const std::string padding(std::max<std::ptrdiff_t>(std::abs(alignment) - characters, 0), ' ');
  return alignment < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArg::IntegerText(Integer number, std::string_view format) {
  // `bits` was sign-extended to 64 bits, and unsigned negation wraps, so even the lowest 64-bit
  // value gets its right magnitude.
  const std::uint64_t magnitude = number.negative ? -number.bits : number.bits;
  const char* sign = number.negative ? "-" : "";
  // Hexadecimal shows the argument's own width. The shift binds before the `&`: for a 4-byte -1
  // the mask is 0xffffffff and "X" gives "FFFFFFFF", not sixteen digits.
  const std::uint64_t ownBits = number.bits & ~0ULL >> (64 - 8 * number.bytes);
  if (format.empty()) format = "D";
  switch (format.front()) {
    case 'D':
    case 'd':
      return fmt::format("{}{:0{}}", sign, magnitude, DigitCount(format, 1));
    case 'X':
      return fmt::format("{:0{}X}", ownBits, DigitCount(format, 1));
    case 'x':
      return fmt::format("{:0{}x}", ownBits, DigitCount(format, 1));
    default:
      return sign + RealText(static_cast<double>(magnitude), format);
  }
}

std::string FormatArg::Text(std::string_view format) const {
  if (const auto* word = std::get_if<Word>(&value_)) return word->text;
  if (const auto* number = std::get_if<Integer>(&value_)) return IntegerText(*number, format);
  if (const auto* number = std::get_if<float>(&value_)) return RealText(*number, format);
  if (const auto* number = std::get_if<double>(&value_)) return RealText(*number, format);
  if (const auto* moment = std::get_if<DateTime>(&value_)) return DateText(*moment, format);
  return std::get<std::string>(value_);
}

std::string FillHoles(
    std::string_view pattern,
    const std::function<std::string(std::string_view name, std::string_view format)>& fill) {
  std::string text;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    const bool brace = c == '{' || c == '}';
    // A doubled brace writes one, and the extra step skips its twin.
    if (!brace || pattern.substr(at + 1).starts_with(c)) {
      text += c;
      if (brace) ++at;
      continue;
    }
    const std::size_t end = pattern.find_first_of("{}", at + 1);
    // A hole must close before another brace opens, so a format cannot hold braces itself.
    if (c == '}' || end == kNowhere || pattern[end] == '{') ThrowBadFormat("stray brace", pattern);

    const std::string_view hole = pattern.substr(at + 1, end - at - 1);
    const std::size_t colon = hole.find(':');
    const std::string_view head = hole.substr(0, colon);
    // The comma is sought only before the colon, so a format may contain commas. "{0,-8:F2}"
    // splits into name "0", alignment -8 and format "F2".
    const std::size_t comma = head.find(',');
    const std::optional<int> alignment = comma == kNowhere ? 0 : ParseInt(head.substr(comma + 1));
    if (!alignment || *alignment < -kMaxAlignment || *alignment > kMaxAlignment) {
      ThrowBadFormat("bad alignment", pattern);
    }
    const std::string_view format = colon == kNowhere ? "" : hole.substr(colon + 1);
    text += Aligned(fill(head.substr(0, comma), format), *alignment);
    // Stands on the closing brace, which the loop's own step then passes.
    at = end;
  }
  return text;
}

std::string FormatWith(std::string_view pattern, const FormatArgs& args) {
  return FillHoles(pattern, [&](std::string_view name, std::string_view format) {
    // A name that is not a number becomes -1 and is refused together with indexes out of range.
    const int index = ParseInt(name).value_or(-1);
    if (index < 0 || index >= std::ssize(args)) {
      ThrowBadFormat(fmt::format("no argument for the hole {{{}}}", name), pattern);
    }
    return args[index].Text(format);
  });
}

}  // namespace Engine
