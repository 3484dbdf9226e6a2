#include "engine/base/json.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "support/engine_test.h"

namespace Engine {
namespace {

std::string Nested(int depth, const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"a":[)";
  text += inner;
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(Json, RefusesWhatHasMoreThanTwoHundredLevelsAroundIt) {
  const std::vector<std::tuple<std::string, bool>> cases = {
      {Nested(100, "[]"), true},  // the innermost array has 200 levels around it
      {Nested(100, "[[]]"), false},       {Nested(100, "1"), true},
      {Nested(100, "[1]"), false},        {Nested(100, "{}"), true},
      {Nested(100, R"({"k":1})"), false}, {std::string(100'000, '['), false},
  };
  for (const auto& [text, accepted] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    if (accepted) {
      EXPECT_NO_THROW(ParseJson(text));
    } else {
      EXPECT_ERROR(ParseJson(text), Format, "nested too deeply");
    }
  }
  EXPECT_ERROR(ParseJson(R"({"a": [1, 2)"), Format, "parse error");
}

std::string ArrayOfObjects(int count) {
  std::string text = R"({"b": 1, "appver": [{"i": 0})";
  for (int i = 1; i < count; ++i) text += ",{}";
  return text + "]}";
}

std::string ObjectOfManyKeys(int count) {
  std::string text = "{";
  for (int i = count; i-- > 0;) text += '"' + std::to_string(i) + "\":" + std::to_string(i) + ',';
  return text + R"("b": true})";
}

/// The processor time of this thread, which a busy machine stretches far less than a clock's.
std::chrono::nanoseconds ProcessorTime() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

/// Whether reading the text of `count` members costs less than ten times what reading the text of
/// a hundredth as many costs a hundred times over. A linear reader costs about the same for both,
/// and one that is quadratic in the members, at the sizes given here, fifty times as much or more.
testing::AssertionResult ReadsInLinearTime(std::string (*textOf)(int), int count) {
  constexpr int kPieces = 100;
  const std::string piece = textOf(count / kPieces);
  const std::string whole = textOf(count);
  const std::chrono::nanoseconds start = ProcessorTime();
  for (int i = 0; i < kPieces; ++i) ParseJson(piece);
  const std::chrono::nanoseconds pieces = ProcessorTime() - start;
  ParseJson(whole);
  const std::chrono::nanoseconds once = ProcessorTime() - start - pieces;
  testing::AssertionResult result =
      once < 10 * pieces ? testing::AssertionSuccess() : testing::AssertionFailure();
  result << "the text of " << count << " members took " << once.count() / 1000 << " µs, and "
         << kPieces << " of a hundredth of it " << pieces.count() / 1000 << " µs";
  return result;
}

// Each object closed used to walk all the members of its array again, and each key added looked
// through the keys before it. The sizes are such that the old reader fails within a minute.
TEST(Json, ReadsAHugeArrayOfObjectsInLinearTime) {
  ASSERT_TRUE(ReadsInLinearTime(ArrayOfObjects, 12'000));

  constexpr int kCount = 300'000;
  const Json document = ParseJson(ArrayOfObjects(kCount));
  EXPECT_EQ(document.begin().key(), "b");
  ASSERT_EQ(document["appver"].size(), kCount);
  EXPECT_EQ(document["appver"][0]["i"], 0);
  EXPECT_EQ(document["appver"][kCount - 1], Json::object());
}

TEST(Json, ReadsAnObjectOfManyKeysInLinearTime) {
  ASSERT_TRUE(ReadsInLinearTime(ObjectOfManyKeys, 32'000));

  constexpr int kCount = 400'000;
  const Json document = ParseJson(ObjectOfManyKeys(kCount));
  ASSERT_EQ(document.size(), kCount + 1);
  EXPECT_EQ(document.begin().key(), std::to_string(kCount - 1));
  EXPECT_EQ(document["0"], 0);
  EXPECT_EQ((--document.end()).key(), "b");
}

TEST(Json, AKeyThatComesAgainKeepsItsPlaceAndTakesTheLastValue) {
  for (const int count : {3, 100}) {  // below and above the size from which keys are indexed
    std::string text = "{";
    for (int i = 0; i < count; ++i)
      text += '"' + std::to_string(i) + "\":" + std::to_string(i) + ',';
    text += R"("1": "again"})";
    const Json object = ParseJson(text);
    ASSERT_EQ(object.size(), count);
    EXPECT_EQ(std::next(object.begin()).key(), "1");
    EXPECT_EQ(object["1"], "again");
    EXPECT_EQ((--object.end()).value(), count - 1);
  }
}

// The reader as it was before it built the tree itself: the library's own, with a callback that
// limits the depth. It is quadratic in the members of an array of objects, but its trees and
// errors are the ones to keep.
Json ParsedAsBefore(std::string_view text) {
  const auto limitDepth = [](int depth, Json::parse_event_t /*event*/, Json& /*parsed*/) {
    if (depth > 200) throw Error(ErrorKind::Format, "nested too deeply");
    return true;
  };
  try {
    return Json::parse(text, limitDepth);
  } catch (const Json::exception& error) {
    throw Error(ErrorKind::Format, error.what());
  }
}

/// Equal in kind as well as in value: 1, 1u and 1.0 differ, and so do the orders of members.
bool SameTree(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_number_float()) {
    return std::bit_cast<std::uint64_t>(a.get<double>()) ==
           std::bit_cast<std::uint64_t>(b.get<double>());
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i.key() != j.key() || !SameTree(*i, *j)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    return std::ranges::equal(a, b, SameTree);
  }
  return a == b;
}

/// A random text that is mostly JSON: duplicate keys, numbers of every kind and at the edges of
/// their range, escapes good and bad, invalid UTF-8, deep nesting, comments and stray bytes.
class RandomText {
 public:
  explicit RandomText(unsigned seed) : random_(seed) {}

  std::string Next() {
    std::string text;
    if (Chance(20)) text += "\xEF\xBB\xBF";
    // Some lie at the depth limit, within a level or two of either side of it.
    std::string closing;
    for (int level = Chance(10) ? 195 + Below(8) : 0; level > 0; --level) {
      const bool inObject = Chance(50);
      text += inObject ? "{\"k\":" : "[";
      closing += inObject ? '}' : ']';
    }
    Value(text, Below(4));
    text.append(closing.rbegin(), closing.rend());
    Space(text);
    if (Chance(15)) text += Pick({"x", ",", "]", "}", "/* c */", "// c\n", "1", "\"\""});
    if (Chance(30)) Damage(text);
    return text;
  }

 private:
  bool Chance(int percent) { return Below(100) < percent; }
  int Below(int bound) { return static_cast<int>(random_() % bound); }
  std::string Pick(std::initializer_list<std::string_view> texts) {
    return std::string(*(texts.begin() + Below(static_cast<int>(texts.size()))));
  }

  void Space(std::string& text) {
    while (Chance(20)) text += Pick({" ", "\t", "\n", "\r"});
  }

  void Value(std::string& text, int depth) {
    Space(text);
    const int kind = depth > 0 ? Below(9) : Below(6);
    if (kind == 0) text += Pick({"null", "true", "false", "nul", "True"});
    if (kind == 1 || kind == 2) text += Number();
    if (kind == 3 || kind == 4) text += String();
    if (kind == 5) text += Pick({"[]", "{}", "[ ]", "{ }"});
    if (kind == 6 || kind == 7) {
      text += '{';
      const int count = Below(6);
      for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        Space(text);
        text += Chance(70) ? Pick({"\"a\"", "\"b\"", "\"c\"", "\"\\u0061\"", "\"\""}) : String();
        Space(text);
        text += ':';
        Value(text, depth - 1);
      }
      if (Chance(3)) text += ',';
      text += '}';
    }
    if (kind == 8) {
      text += '[';
      const int count = Below(6);
      for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        Value(text, depth - 1);
      }
      if (Chance(3)) text += ',';
      text += ']';
    }
    Space(text);
  }

  std::string Number() {
    return Pick({"0",
                 "-0",
                 "1",
                 "-1",
                 "0.0",
                 "-0.0",
                 "1.5e3",
                 "1E-3",
                 "2.5e+2",
                 "01",
                 "1.",
                 ".5",
                 "-",
                 "1e",
                 "9223372036854775807",
                 "9223372036854775808",
                 "-9223372036854775808",
                 "-9223372036854775809",
                 "18446744073709551615",
                 "18446744073709551616",
                 "1e308",
                 "1e309",
                 "-1e400",
                 "4.9e-324",
                 "1e-400",
                 "123456789012345678901234567890",
                 "3.141592653589793238462643383279",
                 "+1",
                 "0x10",
                 "NaN",
                 "Infinity"});
  }

  std::string String() {
    std::string text = "\"";
    const int count = Below(6);
    for (int i = 0; i < count; ++i) {
      text += Pick({"a",
                    "\\\"",
                    "\\\\",
                    "\\/",
                    "\\b",
                    "\\f",
                    "\\n",
                    "\\r",
                    "\\t",
                    "\\u00e9",
                    "\\uD83D\\uDE00",
                    "\\uD83D",
                    "\\uDE00",
                    "\\uD83Dx",
                    "\\u12",
                    "\\x",
                    "\xC3\xA9",
                    "\xE4\xB8\x8B",
                    "\xF0\x9F\x98\x80",
                    "\xC3",
                    "\xFF",
                    "\xED\xA0\x80",
                    "\xC0\xAF",
                    "\x01",
                    "\t",
                    "\x7F",
                    "\xF4\x90\x80\x80"});
    }
    if (!Chance(3)) text += '"';
    return text;
  }

  void Damage(std::string& text) {
    if (text.empty()) return;
    const auto at = static_cast<std::size_t>(Below(static_cast<int>(text.size())));
    switch (Below(4)) {
      case 0:
        text.resize(at);
        break;
      case 1:
        text.erase(at, 1);
        break;
      case 2:
        text.insert(at, 1, "{}[],:\"\\0e-"[Below(12)]);
        break;
      default:
        text[at] = static_cast<char>(random_());
        break;
    }
  }

  std::mt19937 random_;
};

TEST(Json, ReadsEveryTextAsTheLibrarysOwnReaderDid) {
  RandomText texts(11);
  int trees = 0;
  for (int i = 0; i < 3'000; ++i) {
    const std::string text = texts.Next();
    SCOPED_TRACE(text.substr(0, 200));
    std::optional<Json> before;
    std::optional<Json> now;
    const std::optional<Error> failedBefore =
        Testing::ErrorOf([&] { before = ParsedAsBefore(text); });
    const std::optional<Error> failedNow = Testing::ErrorOf([&] { now = ParseJson(text); });
    ASSERT_EQ(failedBefore.has_value(), failedNow.has_value());
    if (failedNow) {
      ASSERT_EQ(failedNow->Kind(), failedBefore->Kind());
      ASSERT_EQ(failedNow->Message(), failedBefore->Message());
    } else {
      ASSERT_TRUE(SameTree(*now, *before)) << now->dump() << "\n" << before->dump();
      ++trees;
    }
  }
  EXPECT_GT(trees, 500);  // the texts are not all refused
}

}  // namespace
}  // namespace Engine
