#pragma once

#include <cstdint>

// How a float setting becomes an integer: truncated toward zero, and moved one step away from
// zero only when the remaining fraction exceeds 0.9 (in single precision), so that 2.95 gives 3,
// 2.85 gives 2 and -2.95 gives -3.
inline int32_t integerRule(float value) {
  const auto whole = static_cast<int32_t>(value);
  const float fraction = value - static_cast<float>(whole);
  if (fraction > 0.9f) return whole + 1;
  if (fraction < -0.9f) return whole - 1;
  return whole;
}
