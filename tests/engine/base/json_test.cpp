#include "engine/base/json.h"

#include <nlohmann/json.hpp>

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

// Each object closed used to walk all the members of its array again, and each key added looked
// through the keys before it: either text outlasted the test's time limit.
TEST(Json, ReadsAHugeArrayOfObjectsInLinearTime) {
  constexpr int kCount = 300'000;
  std::string text = R"({"b": 1, "appver": [{"i": 0})";
  for (int i = 1; i < kCount; ++i) text += ",{}";
  text += "]}";

  const Json document = ParseJson(text);
  EXPECT_EQ(document.begin().key(), "b");
  ASSERT_EQ(document["appver"].size(), kCount);
  EXPECT_EQ(document["appver"][0]["i"], 0);
  EXPECT_EQ(document["appver"][kCount - 1], Json::object());
}

TEST(Json, ReadsAnObjectOfManyKeysInLinearTime) {
  constexpr int kCount = 400'000;
  std::string text = "{";
  for (int i = kCount; i-- > 0;) text += '"' + std::to_string(i) + "\":" + std::to_string(i) + ',';
  text += R"("b": true})";

  const Json document = ParseJson(text);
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

}  // namespace
}  // namespace Engine
