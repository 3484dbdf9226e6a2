/*
 * Checks the formatting of values into patterns with numbered holes, and the parsing, decoding,
 * splitting and trimming of text. Most checks are tables of inputs with their exact results, and
 * malformed patterns or numbers must be refused.
 */
#include "engine/base/text.h"

#include <cstdlib>

#include "engine/base/format.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

TEST(Format, FillsHolesInTheirFormats) {
  // POSIX counts offsets westward, so -8 is eight hours ahead of UTC. The moment below is 22:13:20
  // UTC on 14 November and prints as 06:13:20 on the 15th.
  setenv("TZ", "XXX-8", 1);
  tzset();
  const DateTime moment{std::chrono::milliseconds(1'700'000'000'045)};
  const std::vector<std::tuple<std::string, FormatArgs, std::string>> cases = {
      {"{1}{0}{1}", {"a", 2}, "2a2"},
      {"{{{0}}} }}", {7}, "{7} }"},
      {"[{0,4}|{0,-4}]", {"下载"}, "[  下载|下载  ]"},
      {"{0} {1} {2}", {true, false, Platform::Android}, "True False Android"},
      {"{0:P1} {1:F1} {2:F2}", {0.1234, 4, 1.0F}, "12.3% 4.0 1.00"},
      {"{0:X2} {1:X} {2:D3}", {std::uint8_t{10}, -1, -5}, "0A FFFFFFFF -005"},
      {"{0:N0} {1:00} {2:0.##}", {-1'234'567, 7, 2.5}, "-1,234,567 07 2.5"},
      {"{0} {1}", {0.02F, Vec2(1, 2.5)}, "0.02 (1.00, 2.50)"},
      {"<{0}>", {std::optional<int>()}, "<>"},
      {"{0:yyyy-MM-dd HH:mm:ss.fff}", {moment}, "2023-11-15 06:13:20.045"},
  };
  for (const auto& [pattern, args, expected] : cases) {
    EXPECT_EQ(FormatWith(pattern, args), expected);
  }
}

TEST(Format, RefusesBadPatterns) {
  for (const char* pattern : {"{", "}", "{0", "{}", "{1}", "{-1}", "{a}", "{0,x}", "{0,99999999}",
                              "{0:Q}", "{0:F999}", "{0{0}}"}) {
    // The single argument makes {1} out of range.
    EXPECT_ERROR(Format(pattern, 1), Format, "") << pattern;
  }
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseInt(" -7\t"), -7);
  EXPECT_EQ(ParseInt("+42"), 42);
  // The last text is one more than the largest 32-bit int.
  for (const char* text : {"", "+", "+-1", "4.5", "1 2", "12a", "2147483648"}) {
    EXPECT_EQ(ParseInt(text), std::nullopt) << text;
  }
}

TEST(Text, DecodesByTheByteOrderMarkAndSplitsAtEveryKindOfLineEnd) {
  EXPECT_EQ(DecodeText("\xef\xbb\xbf中"), "中");
  // The s suffix keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(DecodeText("\xff\xfe\x2d\x4e\x3d\xd8\x00\xde"s), "中😀");
  EXPECT_EQ(DecodeText("\0\0\xfe\xff\0\0\x4e\x2d"s), "中");
  EXPECT_EQ(DecodeText("a\xe4\xb8"), "a\ufffd");
  // "\r\n" counts as one line end, and the final one opens no empty line.
  EXPECT_THAT(SplitLines("a\r\nb\rc\n\nd\n"), ElementsAre("a", "b", "c", "", "d"));
  EXPECT_EQ(Trim("\u3000 a b\r\n"), "a b");
}

}  // namespace
}  // namespace Engine
