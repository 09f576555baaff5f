// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "params/IntegerRule.h"

namespace {

// Shared by the rounding and the truncating test, which expect different results for the same
// input: 2.95 gives 3 in one and 2 in the other.
struct IntegerCase {
  float value;
  int32_t expected;
};

// The fraction has to exceed 0.9, and the nearest float decides at the edge: 0.9f lies just below
// 0.9 and gives 0, while 2.9f lies just above 2.9 and gives 3. Negative values mirror this.
// Infinities and values beyond the range saturate and NaN gives 0, because a bare cast of these
// would be undefined in C++.
TEST(IntegerRule, RoundsAwayFromZeroOnlyAboveNineTenths) {
  const IntegerCase cases[] = {
      {2.95f, 3},     {2.89f, 2},      {0.9f, 0},        {0.91f, 1},     {-2.95f, -3},
      {-2.5f, -2},    {2.9f, 3},       {0.0f, 0},        {-0.0f, 0},     {-0.9f, 0},
      {-0.91f, -1},   {49.95f, 50},    {49.89f, 49},     {-0.95f, -1},   {1.0f, 1},
      {-1.0f, -1},    {0.5f, 0},       {-24.0f, -24},    {12000.0f, 12000},
      {1000.7f, 1000}, {1000.95f, 1001}, {-49.99f, -50},
      // Whole floats from 2^23 on, and the saturated ends of the range.
      {8388608.0f, 8388608},
      {-8388608.0f, -8388608},
      {2147483520.0f, 2147483520},
      {2147483648.0f, std::numeric_limits<int32_t>::max()},
      {1e30f, std::numeric_limits<int32_t>::max()},
      {-2147483648.0f, std::numeric_limits<int32_t>::min()},
      {-1e30f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
      {-std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(integerRule(c.value), c.expected) << c.value;
  }
}

// The fraction is dropped toward zero however large it is: 99.99 stays 99, where the rounding rule
// would make it 100. The ends of the range and NaN behave as they do there.
TEST(IntegerRule, SpeedIsTruncatedOnly) {
  const IntegerCase cases[] = {
      {99.99f, 99}, {100.0f, 100}, {2.95f, 2}, {-2.95f, -2}, {0.999f, 0},
      {1e30f, std::numeric_limits<int32_t>::max()},
      {-1e30f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(truncateToInt32(c.value), c.expected) << c.value;
  }
}

// Gaps use the full unsigned range, so 3000000000 passes unchanged instead of stopping at the
// signed maximum. Negative values become 0 rather than wrapping round to a huge gap.
TEST(IntegerRule, GapsAreWholeUnsignedMilliseconds) {
  struct GapCase {
    float value;
    uint32_t expected;
  };
  const GapCase cases[] = {
      {-5.0f, 0u},
      {0.0f, 0u},
      {-0.0f, 0u},
      {0.5f, 0u},
      {1000.7f, 1000u},
      {1000.95f, 1000u},  // no rounding for gaps
      {400.0f, 400u},
      {3000000000.0f, 3000000000u},  // above the signed range
      {4294967040.0f, 4294967040u},  // the largest float below 2^32
      {4294967296.0f, std::numeric_limits<uint32_t>::max()},
      {1e20f, std::numeric_limits<uint32_t>::max()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<uint32_t>::max()},
      {-std::numeric_limits<float>::infinity(), 0u},
      {std::numeric_limits<float>::quiet_NaN(), 0u},
  };
  for (const GapCase& c : cases) {
    EXPECT_EQ(gapMilliseconds(c.value), c.expected) << c.value;
  }
}

}  // namespace
