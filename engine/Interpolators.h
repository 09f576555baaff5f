#pragma once

#include <cstdint>

// The three interpolators of the playback kernel. Each evaluates the stored frames y[0 ..] of one
// channel around position p, whose integer part is i; the cubic and quintic ones read one and two
// frames ahead of the linear one. The operation order is fixed (the engine is built without
// fused multiply-add) so that a voice renders the same bits on every build.

// Linear, in single precision, through y[0] and y[1].
inline float linearFraction(double p, int32_t i) {
  return static_cast<float>(p) - static_cast<float>(i);
}

inline float interpolateLinear(float f, const float* y) {
  return y[1] + (f - 1.0f) * (y[1] - y[0]);
}

// Cubic Lagrange through (0, y[0]) ... (3, y[3]), evaluated at t = p + 1 - i.
inline double cubicT(double p, int32_t i) { return p + 1.0 - static_cast<double>(i); }

inline float interpolateCubic(double t, const float* y) {
  const double y0 = y[0], y1 = y[1], y2 = y[2], y3 = y[3];
  const double c3 = 0.5 * (y1 - y2) + (y3 - y0) / 6.0;
  const double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
  const double c1 = y1 - y0 - c3 - c2;
  return static_cast<float>(y0 + t * (c1 + t * (c2 + t * c3)));
}

// Quintic Lagrange through (k, y[k]), k = 0 ... 5, evaluated at t = p + 2 - i. The weights
// depend on t alone, so a stereo frame computes them once for both channels. D is double, or a
// vector of doubles holding one frame per lane (the arithmetic is the same, lane by lane).
template <class D>
struct QuinticWeightsOf {
  D w[6];
};
using QuinticWeights = QuinticWeightsOf<double>;

inline double quinticT(double p, int32_t i) { return p + 2.0 - static_cast<double>(i); }

// Correctly rounded quotients by a small constant. (The quotient is written to an argument,
// not returned, so that wide vector types pass the same way whatever the instruction set.)
struct ExactDivision {
  template <int Divisor, class D>
  static void divide(const D& a, D& quotient) {
    quotient = a / static_cast<double>(Divisor);
  }
};

// Weight k is the product, over j != k in ascending order, of (t - j) / (k - j). A division by
// +-1, +-2 or +-4 gives the same bits as a multiplication by its inverse, and (t - j) / 2 is
// also t / 2 - j / 2 rounded once; a sign taken out of a product does not change its rounding.
// So only the quotients by 3 and by 5 need a division, which Division provides (any correctly
// rounded division gives the same weights).
template <class D, class Division = ExactDivision>
inline QuinticWeightsOf<D> quinticWeights(const D& t) {
  const D a0 = t, a1 = t - 1.0, a2 = t - 2.0, a3 = t - 3.0, a4 = t - 4.0, a5 = t - 5.0;
  const D h0 = t * 0.5, h1 = h0 - 0.5, h2 = h0 - 1.0, h3 = h0 - 1.5, h4 = h0 - 2.0, h5 = h0 - 2.5;
  const D q0 = t * 0.25, q1 = q0 - 0.25, q4 = q0 - 1.0, q5 = q0 - 1.25;
  D t0, t1, t2, t3, t4, t5, f0, f5;
  Division::template divide<3>(a0, t0);
  Division::template divide<3>(a1, t1);
  Division::template divide<3>(a2, t2);
  Division::template divide<3>(a3, t3);
  Division::template divide<3>(a4, t4);
  Division::template divide<3>(a5, t5);
  Division::template divide<5>(a0, f0);
  Division::template divide<5>(a5, f5);
  return {{
      -((((a1 * h2) * t3) * q4) * f5),
      (((a0 * a2) * h3) * t4) * q5,
      -((((h0 * a1) * a3) * h4) * t5),
      (((t0 * h1) * a2) * a4) * h5,
      -((((q0 * t1) * h2) * a3) * a5),
      (((f0 * q1) * t2) * h3) * a4,
  }};
}

// The weighted sum in ascending tap order; w[k] is weight k of the frame.
inline float interpolateQuintic(const double* w, const float* y) {
  return static_cast<float>(static_cast<double>(y[0]) * w[0] + static_cast<double>(y[1]) * w[1] +
                            static_cast<double>(y[2]) * w[2] + static_cast<double>(y[3]) * w[3] +
                            static_cast<double>(y[4]) * w[4] + static_cast<double>(y[5]) * w[5]);
}
