/*
 * Checks the JSON helpers from both ends: readers that take one field out of a parsed value and
 * fall back to a default, and a parser that gives an empty optional, plus an error text if asked,
 * when the input is malformed or over its limits. The reader test builds its record with
 * Json::parse, so it doesn't depend on the limits of json::parse. Most parser checks are tables of
 * text and verdict, and the last test pins the exact bytes both writers produce.
 */
#include "engine/core/json_util.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

TEST(JsonReaders, WrongTypesGiveTheDefault) {
  Json record = Json::parse(R"({"n": 3.0, "f": 2.5, "s": "x", "b": true, "a": [1], "o": {"k": 1},
                                "big": 1e300, "neg": -4})");
  // A float with a whole value counts as an integer (3.0 reads as 3), but 2.5 is not truncated and
  // 1e300, far beyond any integer type, is not clamped: both give the default.
  EXPECT_EQ(json::get_int(record, "n", -1), 3);
  EXPECT_EQ(json::get_int(record, "f", -1), -1);
  EXPECT_EQ(json::get_int(record, "s", -1), -1);
  EXPECT_EQ(json::get_int(record, "big", -1), -1);
  EXPECT_EQ(json::get_int(record, "neg", 0), -4);
  EXPECT_EQ(json::get_int(record, "missing", 9), 9);
  EXPECT_DOUBLE_EQ(json::get_real(record, "neg", 0), -4.0);
  EXPECT_DOUBLE_EQ(json::get_real(record, "s", 1.5), 1.5);
  EXPECT_EQ(json::get_text(record, "s"), "x");
  EXPECT_EQ(json::get_text(record, "n", "d"), "d");
  EXPECT_TRUE(json::get_bool(record, "b"));
  EXPECT_FALSE(json::get_bool(record, "n"));
  EXPECT_EQ(json::get_array(record, "a").size(), 1u);
  // Arrays and objects don't convert into each other. A mismatch reads as an empty container,
  // which a caller can loop over without a check.
  EXPECT_TRUE(json::get_array(record, "o").empty());
  EXPECT_TRUE(json::get_object(record, "o").contains("k"));
  EXPECT_TRUE(json::get_object(record, "a").empty());
  // Not an object at all.
  EXPECT_EQ(json::get_int(Json::array(), "n", 5), 5);
}

TEST(JsonParse, LimitsAndErrors) {
  std::string error;
  EXPECT_TRUE(json::parse(R"({"a":[1,2]})").has_value());
  EXPECT_FALSE(json::parse("{\"a\":", {}, &error).has_value());
  EXPECT_FALSE(error.empty());
  // The text below is 14 bytes with one open container, so only the 8-byte limit can refuse it.
  json::ParseLimits small{.max_bytes = 8, .max_depth = 64};
  EXPECT_FALSE(json::parse(R"({"abc": 12345})", small, &error).has_value());
  // 200 bytes, nested 100 deep. The defaults refuse it and max_depth = 100 accepts it, so the
  // depth limit is inclusive.
  std::string deep(100, '[');
  deep += std::string(100, ']');
  EXPECT_FALSE(json::parse(deep, {}, &error).has_value());
  EXPECT_TRUE(json::parse(deep, {.max_bytes = 1000, .max_depth = 100}).has_value());
}

TEST(JsonParse, ExactlyOneDocument) {
  struct Case {
    std::string text;
    bool parsed;
  };
  // Texts with a NUL carry an explicit length, because a plain literal would end at the first NUL.
  // {"a":1} is 7 bytes, so a length of 8 takes in the NUL after it.
  const Case cases[] = {
      {R"({"a":1})", true},
      {" \t\r\n{\"a\":1}\n\t ", true},
      {"7", true},
      {R"({"a":1} {"b":2})", false},
      {R"({"a":1}{})", false},
      {R"([1]])", false},
      {std::string("{\"a\":1}\0", 8), false},
      {std::string("{\"a\":1}\0{\"a\":2}", 15), false},
      {std::string("{\"a\":1}\n\0 ", 10), false},
      {std::string("\0{\"a\":1}", 8), false},
      {std::string("{\"a\":\"x\0\"}", 10), false},
      {"{\"a\":1} x", false},
      {"", false},
      {" \n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json::parse(c.text).has_value(), c.parsed) << ::testing::PrintToString(c.text);
  }
  // A repeated key keeps its last value, as it always did.
  EXPECT_EQ(json::parse(R"({"a": 1, "a": [2]})"), Json::parse(R"({"a": [2]})"));
}

TEST(JsonParse, RepeatedKeysRefusedWhenAsked) {
  const json::ParseLimits strict{
      .max_bytes = 1 << 20, .max_depth = 64, .refuse_repeated_keys = true};
  struct Case {
    std::string text;
    bool parsed;
  };
  // Equal values don't excuse a repeated key, and the rule reaches objects nested inside arrays
  // and other objects.
  const Case cases[] = {
      {R"({"a": 1, "b": 2})", true},
      {R"({"a": 1, "a": 1})", false},
      {R"({"a": {"b": 1}, "c": [{"b": 2}, {"b": 3}]})", true},  // the same key in other objects
      {R"([{"k": 1}, {"x": {"k": 1, "k": 2}}])", false},
      {R"({"a\u0062": 1, "ab": 2})", false},  // one key, written two ways
      {R"({"": 1, "": 2})", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(json::parse(c.text, strict, &error).has_value(), c.parsed) << c.text;
    if (!c.parsed) {
      EXPECT_EQ(error, "a key repeated in one object") << c.text;
    }
  }
}

TEST(JsonParse, DepthCountsEveryOpenContainer) {
  // Alternates objects and arrays around a 0, closing them in reverse: depth 3 gives
  // {"k":[{"k":0}]}.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += i % 2 ? "[" : "{\"k\":";
    text += "0";
    for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
    return text;
  };
  const json::ParseLimits limits{.max_bytes = 1 << 20, .max_depth = 64};
  std::string error;
  EXPECT_TRUE(json::parse(nested(64), limits).has_value());
  EXPECT_FALSE(json::parse(nested(65), limits, &error).has_value());
  EXPECT_EQ(error, "input nested deeper than the limit");
  // Depth is nesting, not count: many siblings at the limit are fine.
  std::string wide = "[" + nested(63);
  // The outer bracket adds one level to 63, which lands exactly on 64. The 1001 siblings take
  // about 256 KB, well under max_bytes, so only depth is being tested.
  for (int i = 0; i < 1000; ++i) wide += "," + nested(63);
  EXPECT_TRUE(json::parse(wide + "]", limits).has_value());
}

TEST(JsonWrite, SortedCompactAndTabbed) {
  // Keys go in out of order at both levels to show the sorting, and é must come out as itself, not
  // as an escape.
  Json v = {{"b", 1}, {"a", {{"d", true}, {"c", "é"}}}};
  EXPECT_EQ(json::write_compact(v), R"({"a":{"c":"é","d":true},"b":1})");
  EXPECT_EQ(json::write_pretty(Json{{"b", 1}, {"a", 2}}), "{\n\t\"a\": 2,\n\t\"b\": 1\n}");
}

}  // namespace
}  // namespace velmor
