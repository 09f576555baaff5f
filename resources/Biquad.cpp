// SPDX-License-Identifier: ISC
#include "resources/Biquad.h"

#include <cmath>
#include <numbers>

namespace {
// Designs second-order filter sections from a frequency, a Q and sometimes a gain, then runs them
// over signals or evaluates their response. Each design function turns its frequency into a cosine
// and a bandwidth term and hands six raw coefficients to the private constructor, which divides
// the others by a0. process and response read the same five normalised numbers, so the response
// describes the filter that is run.
struct Prewarped {
  double cosw, alpha;
};
Prewarped prewarp(double hz, double q, double sampleRate) {
  // hz must lie strictly between 0 and half of sampleRate, and q above 0: then alpha is positive,
  // which keeps the poles inside the unit circle. At a quarter of the rate w is pi/2, so cosw is 0
  // and alpha 1 / (2q).
  const double w = 2.0 * std::numbers::pi * hz / sampleRate;
  return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::highPass(double hz, double q, double sampleRate) {
  const auto [c, alpha] = prewarp(hz, q, sampleRate);
  return {(1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
}

Biquad Biquad::lowPass(double hz, double q, double sampleRate) {
  const auto [c, alpha] = prewarp(hz, q, sampleRate);
  return {(1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
}

Biquad Biquad::peak(double hz, double q, double gainDb, double sampleRate) {
  const auto [c, alpha] = prewarp(hz, q, sampleRate);
  // Half the gain in dB, because a multiplies alpha above and divides it below: at hz the ratio is
  // a squared. For 6 dB, a is about 1.41 and the gain about 2.
  const double a = std::pow(10.0, gainDb / 40.0);
  return {1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a};
}

Biquad Biquad::lowShelf(double hz, double q, double gainDb, double sampleRate) {
  const auto [c, alpha] = prewarp(hz, q, sampleRate);
  const double a = std::pow(10.0, gainDb / 40.0);
  const double s = 2.0 * std::sqrt(a) * alpha;
  return {a * ((a + 1.0) - (a - 1.0) * c + s),      2.0 * a * ((a - 1.0) - (a + 1.0) * c),
          a * ((a + 1.0) - (a - 1.0) * c - s),      (a + 1.0) + (a - 1.0) * c + s,
          -2.0 * ((a - 1.0) + (a + 1.0) * c),       (a + 1.0) + (a - 1.0) * c - s};
}

Biquad Biquad::highShelf(double hz, double q, double gainDb, double sampleRate) {
  const auto [c, alpha] = prewarp(hz, q, sampleRate);
  const double a = std::pow(10.0, gainDb / 40.0);
  const double s = 2.0 * std::sqrt(a) * alpha;
  return {a * ((a + 1.0) + (a - 1.0) * c + s),      -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
          a * ((a + 1.0) + (a - 1.0) * c - s),      (a + 1.0) - (a - 1.0) * c + s,
          2.0 * ((a - 1.0) - (a + 1.0) * c),        (a + 1.0) - (a - 1.0) * c - s};
}

void Biquad::process(std::vector<double>& signal) const {
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  for (double& v : signal) {
    const double x = v;
    const double y = b0_ * x + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
    // The older value moves first; taking x1 or y1 before shifting it on would lose one sample of
    // history.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    v = y;
  }
}

std::complex<double> Biquad::response(double hz, double sampleRate) const {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / sampleRate);
  const std::complex<double> z2 = z1 * z1;
  return (b0_ + b1_ * z1 + b2_ * z2) / (1.0 + a1_ * z1 + a2_ * z2);
}
