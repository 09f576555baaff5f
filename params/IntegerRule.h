// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// How a float parameter value becomes an integer: truncated toward zero, and moved one step away
// from zero only when the dropped fraction exceeds 0.9, compared in single precision. So 2.95
// gives 3, 2.89 gives 2, 0.9 gives 0 (its float is the threshold itself), 0.91 gives 1, -2.95
// gives -3, -2.5 gives -2, and 2.9 gives 3 (its float lies just above 2.9).
// Values outside the 32-bit range saturate and NaN gives 0, so that no host or program value can
// make the conversion undefined.
inline int32_t truncateToInt32(float value) {
  constexpr float kTwoTo31 = 2147483648.0f;
  if (std::isnan(value)) return 0;
  if (value >= kTwoTo31) return std::numeric_limits<int32_t>::max();
  if (value <= -kTwoTo31) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int32_t integerRule(float value) {
  constexpr float kThreshold = 0.9f;
  constexpr float kTwoTo23 = 8388608.0f;
  const int32_t whole = truncateToInt32(value);
  // From 2^23 on a float holds no fraction; saturated values and NaN stay as truncated.
  if (!(std::fabs(value) < kTwoTo23)) return whole;
  const float fraction = value - static_cast<float>(whole);
  if (value > 0.0f && fraction > kThreshold) return whole + 1;
  if (value <= 0.0f && -fraction > kThreshold) return whole - 1;
  return whole;
}

// A gap in milliseconds: 0 at or below 0 (and for NaN), otherwise truncated, saturating at the
// largest unsigned 32-bit number for values at or above 2^32.
inline uint32_t gapMilliseconds(float value) {
  constexpr float kTwoTo32 = 4294967296.0f;
  if (!(value > 0.0f)) return 0;
  if (value >= kTwoTo32) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}
