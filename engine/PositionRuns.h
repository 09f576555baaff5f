// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Positions of a run of frames without the serial chain of additions. Inside one binary
// exponent range [2^e, 2^(e+1)) the doubles are the multiples of one unit u, so adding a step to
// a position there adds the step rounded to a multiple of u, the same increment every time,
// unless the step lies exactly halfway between two multiples (then the rounding goes to even and
// depends on the position). So, away from such ties, the position n steps on is the position
// plus n increments, which one fused multiply-add computes exactly: the same bits as n serial
// additions, as long as the run stays below 2^(e+1).
struct PositionRuns {
  double lower = 1.0;  // the range [lower, upper) of the current position
  double upper = 0.0;  // (empty until aimed)
  double increment = 0.0;
  bool usable = false;

  bool holds(double position) const { return position >= lower && position < upper; }

  // Aims at the range of a position > 0, for a step > 0, both finite.
  void aim(double position, double step) {
    uint64_t bits;
    std::memcpy(&bits, &position, sizeof bits);
    const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
    usable = false;
    if (exponent < 60 || exponent > 0x7fd) {  // tiny, zero, subnormal, huge or not finite
      lower = 1.0;
      upper = 0.0;
      return;
    }
    lower = make(exponent);
    upper = make(exponent + 1);
    const double halfUnit = make(exponent - 53);
    // The increment is the same from every position of the range, so it is taken from its
    // bottom: then it serves the whole range, also after a loop has jumped back into it.
    const double next = lower + step;
    increment = next - lower;  // exact: both are multiples of the unit, next <= 2 upper
    const double rest = step - increment;  // exact as well
    usable = next < upper && std::fabs(rest) != halfUnit;
  }

private:
  static double make(int exponent) {
    const uint64_t bits = static_cast<uint64_t>(exponent) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
};
