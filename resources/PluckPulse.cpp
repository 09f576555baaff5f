// SPDX-License-Identifier: ISC
#include "resources/PluckPulse.h"

#include <cmath>
#include <numbers>

// Evaluates the pulse piecewise from t alone, keeping no state between calls.
double PluckPulse::force(double t) const {
  constexpr double pi = std::numbers::pi;
  if (t < 0.0) return 0.0;
  if (t < rise) return amplitude * std::pow(0.5 * (1.0 - std::cos(pi * t / rise)), exponent);
  const double after = t - rise;
  // With release 0 this never holds, so the division is not reached.
  if (after < release) return amplitude * 0.5 * (1.0 + std::cos(pi * after / release));
  return 0.0;
}
