// SPDX-License-Identifier: ISC
#include "resources/RaisedCosineWindow.h"

#include <cmath>
#include <numbers>

double RaisedCosineWindow::projectSine(double beta) const {
  // sin(beta centre) times the window's transform at beta:
  // (sin t / t) pi^2 / (pi^2 - t^2), t = beta width / 2, continuous at t = 0 and t = pi.
  constexpr double pi2 = std::numbers::pi * std::numbers::pi;
  const double t = 0.5 * beta * width;
  const double sinc = std::abs(t) < 1e-12 ? 1.0 : std::sin(t) / t;
  const double denominator = pi2 - t * t;
  const double shape = std::abs(denominator) < 1e-9 ? 0.5 : sinc * pi2 / denominator;
  return std::sin(beta * centre) * shape;
}
