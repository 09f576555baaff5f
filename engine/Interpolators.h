// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/FusedDivision.h"

// The three interpolators of the playback kernel, one frame at a time. Each evaluates the stored
// frames y[0 ..] of one channel around position p, whose integer part is i; the cubic and quintic
// ones read one and two frames ahead of the linear one. The operation order is fixed (the engine
// is built without fused multiply-add) so that a voice renders the same bits on every build and
// every processor.

// Correctly rounded quotients by the processor's divider.
struct ExactDivision {
  template <int Divisor, class D>
  static void divide(const D& a, D& quotient) {
    quotient = a / static_cast<double>(Divisor);
  }
};

namespace formulas {
#include "engine/InterpolatorFormulas.h"
}  // namespace formulas

template <class D>
using QuinticWeightsOf = formulas::QuinticWeightsOf<D>;
using QuinticWeights = QuinticWeightsOf<double>;
template <class Lanes>
using FusedDivisionOf = formulas::FusedDivisionOf<Lanes>;

template <class D, class Division = ExactDivision>
inline QuinticWeightsOf<D> quinticWeights(const D& t) {
  return formulas::quinticWeights<D, Division>(t);
}

// Linear, in single precision, through y[0] and y[1].
inline float linearFraction(double p, int32_t i) {
  return static_cast<float>(p) - static_cast<float>(i);
}

inline float interpolateLinear(float f, const float* y) {
  return formulas::linearOf(f, y[0], y[1]);
}

// Cubic Lagrange through (0, y[0]) ... (3, y[3]), evaluated at t = p + 1 - i.
inline double cubicT(double p, int32_t i) { return p + 1.0 - static_cast<double>(i); }

inline float interpolateCubic(double t, const float* y) {
  return static_cast<float>(
      formulas::cubicOf<double, ExactDivision>(t, y[0], y[1], y[2], y[3]));
}

// Quintic Lagrange through (k, y[k]), k = 0 ... 5, evaluated at t = p + 2 - i. The weights
// depend on t alone, so a stereo frame computes them once for both channels.
inline double quinticT(double p, int32_t i) { return p + 2.0 - static_cast<double>(i); }

inline float interpolateQuintic(const double* w, const float* y) {
  return static_cast<float>(static_cast<double>(y[0]) * w[0] + static_cast<double>(y[1]) * w[1] +
                            static_cast<double>(y[2]) * w[2] + static_cast<double>(y[3]) * w[3] +
                            static_cast<double>(y[4]) * w[4] + static_cast<double>(y[5]) * w[5]);
}
