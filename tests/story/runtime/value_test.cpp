/*
 * Fixes the conversion, arithmetic, equality and ordering rules of Value for numbers, texts,
 * booleans and null. The operations treat mixed kinds differently, so each has its own table of
 * cases. Results are mostly compared as text, which also pins forms such as "Infinity" and "NaN".
 */
#include "story/runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "story/runtime/errors.h"

namespace tidemates::Tessel {
namespace {

TEST(StoryValue, Converts) {
  // Text that is no number reads as 0, yet any text except the empty one is true, even "0".
  // Spaces, a plus sign and an exponent are accepted: " +1e2 " reads as 100.
  const struct {
    Value value;
    float number;
    bool truth;
    const char* text;
  } cases[] = {{3, 3, true, "3"},          {-0.25, -0.25f, true, "-0.25"},
               {0.1, 0.1f, true, "0.1"},   {1e20, 1e20f, true, "1E+20"},
               {"abc", 0, true, "abc"},    {"", 0, false, ""},
               {"0", 0, true, "0"},        {" +1e2 ", 100, true, " +1e2 "},
               {"--1", 0, true, "--1"},    {true, 1, true, "True"},
               {Value(), 0, false, "null"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.AsNumber(), c.number) << c.text;
    EXPECT_EQ(c.value.AsBool(), c.truth) << c.text;
    EXPECT_EQ(c.value.AsString(), c.text);
  }
  EXPECT_THROW(Value::Variable("$x").AsString(), InvalidOperation);
}

TEST(StoryValue, ArithmeticDependsOnTheKinds) {
  // A text on either side makes + join, so "5" + 3 is "53". Null counts as 0 when added to null or
  // used with a number. A remainder keeps the sign of its left side: -7 % 3 is -1.
  const std::pair<Value, const char*> cases[] = {
      {Value("5") + 3, "53"}, {Value(3) + "5", "35"},  {Value(true) + true, "2"},  {Value() + Value(), "0"},
      {Value() - 2, "-2"},    {Value(-7) % 3, "-1"},   {Value(1) / 0, "Infinity"}, {-Value("4"), "NaN"},
      {Value(7) % 3, "1"},    {Value(7.5) % 2, "1.5"}, {Value(7) % 0, "NaN"}};
  for (const auto& [result, text] : cases) EXPECT_EQ(result.AsString(), text);
  EXPECT_FALSE((-Value("4")).AsBool());
  EXPECT_THROW(Value(true) + Value(), InvalidArgument);
  EXPECT_THROW(Value(true) - 1, InvalidArgument);
  EXPECT_THROW(Value() * Value(), InvalidArgument);
}

TEST(StoryValue, EqualityFollowsTheLeftKind) {
  EXPECT_TRUE(Value(1).Equals("1.0"));
  EXPECT_FALSE(Value("1.0").Equals(1));
  // Null compares by number: "abc" reads as 0 and is equal, "5" reads as 5 and is not.
  for (const Value& other : {Value(0), Value(false), Value(""), Value("abc")}) EXPECT_TRUE(Value().Equals(other));
  for (const Value& other : {Value(5), Value("5")}) EXPECT_FALSE(Value().Equals(other));
  EXPECT_FALSE(Value(NAN).Equals(NAN));
}

TEST(StoryValue, OrdersTextsAsADictionaryAndMixedKindsAsTexts) {
  // 10 comes before "9" because a mixed pair is compared as text. NaN sorts below every number
  // here and equals itself, unlike in Equals.
  const std::pair<Value, Value> ascending[] = {{9, 10}, {10, "9"}, {"apple", "Banana"}, {NAN, -1e30}, {false, true}};
  for (const auto& [low, high] : ascending) {
    EXPECT_EQ(low.CompareTo(high), -1) << low.ToString();
    EXPECT_EQ(high.CompareTo(low), 1) << low.ToString();
    EXPECT_EQ(low.CompareTo(low), 0) << low.ToString();
  }
}

}  // namespace
}  // namespace tidemates::Tessel
