// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/corefoundation/cf/Value.h"

namespace {

// Checks the value types that property lists are made of: dictionaries, arrays, numbers and data.
// The tests build them from short literals and look at order, typed lookup, equality and
// conversion at the limits. Values behave as immutable, so a change gives a new dictionary and
// leaves the old one alone. This helper needs ASCII text, as it dereferences the conversion result
// unchecked.
cf::String text(const char* s) { return *cf::String::fromASCII(s); }
cf::Value integer(int64_t v) { return cf::Value(cf::Number::integer(v)); }

// Follows the dictionary's own iteration order, which is what the order checks compare.
std::vector<std::string> keysOf(const cf::Dictionary& d) {
  std::vector<std::string> keys;
  for (const auto& entry : d) keys.push_back(entry.first.str());
  return keys;
}

}  // namespace

TEST(Dictionary, KeepsKeysInFirstOrderWithTheirLatestValues) {
  const cf::Dictionary d({{text("b"), integer(1)}, {text("a"), integer(2)}, {text("b"), integer(3)}});
  // The second b replaces the value 1 with 3 but keeps the first position, so the order is b, a.
  EXPECT_EQ(keysOf(d), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(d.number("b")->int64Value(), 3);

  const cf::Dictionary changed = d.with(text("a"), integer(9)).with(text("c"), integer(4));
  // Replacing a leaves it in place, and only the new key c goes to the end.
  EXPECT_EQ(keysOf(changed), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(changed.number("a")->int64Value(), 9);
  // The original is untouched.
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d.number("a")->int64Value(), 2);
  EXPECT_EQ(d.find("c"), nullptr);
}

TEST(Dictionary, TypedLookupsAnswerOnlyForTheirKind) {
  const cf::Dictionary d({{text("s"), cf::Value(text("x"))},
                          {text("n"), integer(1)},
                          {text("b"), cf::Value::fromBool(true)},
                          {text("d"), cf::Value(cf::Data("ab", 2))},
                          {text("a"), cf::Value(cf::Array({integer(1)}))},
                          {text("k"), cf::Value(cf::Dictionary())}});
  EXPECT_TRUE(d.string("s") && !d.number("s") && !d.data("s") && !d.boolean("s"));
  EXPECT_TRUE(d.number("n") && !d.string("n") && !d.array("n"));
  // Compared with an optional, so that a stored true is told apart from both a stored false and no
  // boolean at all.
  EXPECT_EQ(d.boolean("b"), std::optional<bool>(true));
  EXPECT_TRUE(d.data("d") && !d.string("d"));
  EXPECT_TRUE(d.array("a") && !d.dictionary("a"));
  EXPECT_TRUE(d.dictionary("k") && !d.array("k"));
  // An optional tests as true when it holds something, even false, so this checks absence and not
  // the value.
  EXPECT_FALSE(d.string("missing") || d.boolean("missing"));
}

TEST(Dictionary, EqualityIgnoresOrderButNotKindOrValue) {
  const cf::Dictionary ab({{text("a"), integer(1)}, {text("b"), integer(2)}});
  const cf::Dictionary ba({{text("b"), integer(2)}, {text("a"), integer(1)}});
  EXPECT_EQ(ab, ba);
  EXPECT_FALSE(ab == ab.with(text("b"), integer(3)));
  // An integer 2 and a real 2.0 are different kinds, so the dictionaries differ although the
  // numbers match.
  EXPECT_FALSE(ab == ab.with(text("b"), cf::Value(cf::Number::real(2.0))));
  EXPECT_FALSE(ab == ab.with(text("c"), integer(3)));
  EXPECT_EQ(cf::Dictionary(), cf::Dictionary(std::vector<cf::Dictionary::Entry>{}));
}

TEST(Array, LookupsStopAtTheEnd) {
  const cf::Array a({integer(5), cf::Value(text("x"))});
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a.at(0)->number()->int64Value(), 5);
  // Index 2 is the first one past the end of two elements. It gives null instead of reading beyond
  // them.
  EXPECT_EQ(a.at(2), nullptr);
  EXPECT_EQ(cf::Array().at(0), nullptr);
  EXPECT_EQ(cf::Array().begin(), cf::Array().end());
}

// In C++ a plain cast of a double outside the integer's range is undefined, so the conversion has
// to clamp. 9223372036854775808.0 is 2^63, one more than the largest int64_t, and gives the
// maximum. Its negative is exactly the minimum. NaN has no nearest integer and becomes 0.
TEST(Number, RealsBecomeIntegersByTruncationWithinRange) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    double real;
    int64_t integer;
  } cases[] = {
      {2.9, 2},     {-2.9, -2},   {0.0, 0},      {1e30, kMax},
      {-1e30, kMin}, {9223372036854775808.0, kMax}, {-9223372036854775808.0, kMin},
      {INFINITY, kMax}, {-INFINITY, kMin}, {NAN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cf::Number::real(c.real).int64Value(), c.integer) << c.real;
  }
  EXPECT_EQ(cf::Number::integer(-7).doubleValue(), -7.0);
}

TEST(Number, EqualsOnlyTheSameKindAndValue) {
  EXPECT_EQ(cf::Number::integer(3), cf::Number::integer(3));
  EXPECT_FALSE(cf::Number::integer(3) == cf::Number::real(3.0));
  // Unlike the built-in comparison, where NaN differs from itself, two NaN numbers are equal here.
  EXPECT_EQ(cf::Number::real(NAN), cf::Number::real(NAN));
  EXPECT_FALSE(cf::Number::real(1.0) == cf::Number::real(NAN));
}

TEST(Data, CopiesItsBytesAndComparesThem) {
  char bytes[] = {1, 2, 3};
  const cf::Data d(bytes, sizeof bytes);
  // Changes the source after the construction, so a Data that merely pointed at it would now show
  // 9.
  bytes[0] = 9;
  EXPECT_EQ(d.bytes()[0], 1);
  EXPECT_EQ(d, cf::Data(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(d == cf::Data(std::vector<uint8_t>{1, 2}));
  EXPECT_TRUE(cf::Data(nullptr, 0).empty());
  EXPECT_EQ(cf::Data(), cf::Data(std::vector<uint8_t>{}));
}
