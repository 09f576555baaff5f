// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Correctly rounded quotients by a small integer constant without the divider, whose throughput
// would otherwise bound the interpolators: a / d = fma(a, hi, a * lo), where hi + lo is 1 / d to
// about 2^-106. The fused sum is within about 2^-104 of a / d, relative, while a / d itself is
// at least 2^-53 / 10 from a rounding boundary (its fraction, in units of the last place, is a
// multiple of a third or a fifth, never a half), so it rounds to the bits of a true division.
// hi is 1 / d cut towards zero, so lo has its sign and a zero dividend keeps its sign too.
struct Reciprocal {
  double hi;
  double lo;
};

// Requires 0 < |d| < 2^10 and d not a power of two.
constexpr Reciprocal reciprocalOf(int32_t d) {
  const bool negative = d < 0;
  const auto m = static_cast<uint64_t>(negative ? -d : d);
  // 2^e / m in [2^52, 2^53): its integer part has the 53 bits of hi.
  int e = 52;
  while ((uint64_t{1} << e) / m < (uint64_t{1} << 52)) ++e;
  const uint64_t mantissa = (uint64_t{1} << e) / m;
  const uint64_t remainder = (uint64_t{1} << e) - mantissa * m;
  double scale = 1.0;  // 2^-e
  for (int k = 0; k < e; ++k) scale *= 0.5;
  const double hi = static_cast<double>(mantissa) * scale;
  const double lo = static_cast<double>(remainder) / static_cast<double>(m) * scale;
  return negative ? Reciprocal{-hi, -lo} : Reciprocal{hi, lo};
}
