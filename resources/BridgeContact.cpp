// SPDX-License-Identifier: ISC
#include "resources/BridgeContact.h"

#include <cmath>

double BridgeContact::potential(double y) const {
  const double p = h_ - y;
  return p > 0.0 ? 0.5 * k_ * p * p : 0.0;
}

BridgeContact::Step BridgeContact::solve(double yPrev, double w, double m) const {
  // u - w - m F(u) = 0 with F(u) the discrete gradient. Since V is convex, F(u) falls as u grows
  // and the left side rises strictly: one root. d is the previous penetration.
  const double d = h_ - yPrev;
  const double mk = m * k_;
  if (d > 0.0) {
    // In contact before. Still in contact after (u < d): F = k (d - u/2), linear in u.
    const double inContact = (w + mk * d) / (1.0 + 0.5 * mk);
    if (inContact < d) return {inContact, k_ * (d - 0.5 * inContact)};
    // Released: u (u - w) = m V(y_prev), the positive root, written without cancellation.
    const double mv = 0.5 * mk * d * d;
    const double root = std::sqrt(w * w + 4.0 * mv);
    const double u = w >= 0.0 ? 0.5 * (w + root) : 2.0 * mv / (root - w);
    return {u, 0.5 * k_ * d * d / u};
  }
  // Free before. Still free after when the free motion stays clear of the bridge.
  if (w >= d) return {w, 0.0};
  // Hits the bridge: (1 + mk/2) u^2 - (w + mk d) u + (mk/2) d^2 = 0, the root below d (the more
  // negative one; both terms of the numerator are negative, so no cancellation).
  const double a = 1.0 + 0.5 * mk;
  const double b = w + mk * d;
  const double discriminant = w * w + 2.0 * mk * d * (w - d);
  const double u = (b - std::sqrt(discriminant)) / (2.0 * a);
  const double p = d - u;
  return {u, -0.5 * k_ * p * p / u};
}

BridgeContact::Slope BridgeContact::forceAt(double yPrev, double u) const {
  const double d = h_ - yPrev;
  if (d > 0.0) {
    if (u < d) return {k_ * (d - 0.5 * u), -0.5 * k_};                 // stays in contact
    return {0.5 * k_ * d * d / u, -0.5 * k_ * d * d / (u * u)};        // lets go
  }
  if (u >= d) return {0.0, 0.0};                                       // stays clear
  const double p = d - u;                                              // lands (u < d <= 0)
  return {-0.5 * k_ * p * p / u, 0.5 * k_ * p * (u + d) / (u * u)};
}
