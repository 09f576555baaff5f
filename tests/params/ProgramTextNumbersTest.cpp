// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "params/ProgramTextNumbers.h"

namespace {

// Reading stops at the first character that does not fit, and a text with no leading number gives
// 0. Values outside 32 bits stick to the nearest limit, so 2147483648 gives 2147483647 instead of
// wrapping.
TEST(ProgramTextNumbers, IntegersReadLikeTheCLibrary) {
  struct Case {
    // A std::string carries its own length, which the case with a NUL between 4 and 2 needs.
    std::string text;
    int32_t expected;
  };
  const Case cases[] = {
      {"21", 21},
      {"0", 0},
      {"+5", 5},
      {"-3", -3},
      {"  \t7", 7},
      {"12abc", 12},
      {"5.9", 5},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"+-5", 0},
      {"--5", 0},
      {"0x10", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"-99999999999999999999999", std::numeric_limits<int32_t>::min()},
      {std::string("4\0" "2", 3), 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(programTextInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ProgramTextNumbers, FloatsReadLikeTheCLibrary) {
  struct Case {
    std::string text;
    float expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // An exponent without digits is ignored, so 1e gives 1. Digits and exponent must be weighed
  // together: 400 zeros after the point and then 1e800 make 10 to the power 399, hence infinity,
  // although the digits alone would vanish to 0.
  const Case cases[] = {
      {"0.3", 0.3f},
      {"+1", 1.0f},
      {"-16", -16.0f},
      {"1200", 1200.0f},
      {" \n0.62", 0.62f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-.25", -0.25f},
      {"1e3", 1000.0f},
      {"2.5E-1", 0.25f},
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {"3x", 3.0f},
      {"0.3.4", 0.3f},
      {"", 0.0f},
      {"abc", 0.0f},
      {"+", 0.0f},
      {"-", 0.0f},
      {"+-1", 0.0f},
      {"--1", 0.0f},
      {"- 1", 0.0f},
      {".", 0.0f},
      {"e5", 0.0f},
      {"inf", inf},
      {"-Infinity", -inf},
      {"1e39", inf},  // beyond the float range
      {"1e400", inf},
      {"-1e400", -inf},
      {std::string(400, '9'), inf},
      {"1e-400", 0.0f},
      {"0." + std::string(400, '0') + "1", 0.0f},
      {"0." + std::string(400, '0') + "1e800", inf},
      {std::string(400, '0') + "1", 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(programTextFloat(c.text), c.expected) << '"' << c.text << '"';
  }
  // NaN is unequal even to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(programTextFloat("nan")));
}

// Hosts may set a locale whose decimal separator is a comma; program texts always use a point.
TEST(ProgramTextNumbers, FloatsIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = previous != nullptr ? previous : "C";
  bool switched = false;
  for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR", "de_DE"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      switched = true;
      break;
    }
  }
  // Under a comma locale, strtof would stop at the point and give 0. The locale is restored before
  // the skip or the check, so neither can leave it changed for other tests.
  const float level = programTextFloat("0.43");
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(level, 0.43f);
}

}  // namespace
