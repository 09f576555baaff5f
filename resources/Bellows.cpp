// SPDX-License-Identifier: ISC
#include "resources/Bellows.h"

#include <cmath>
#include <numbers>

Bellows::Bellows(const LoopGrid& grid, std::vector<Movement> movements)
    : grid_(grid), movements_(std::move(movements)) {}

double Bellows::pressure(uint64_t n) const {
  double p = 0.0;
  for (const Movement& m : movements_) p += m.weight * grid_.sine(m.cyclesPerLoop, n, m.offset);
  return p;
}

double Bellows::drift(uint64_t n) const {
  // The integral of sin(2 pi m n / N + o) dn, over N, is -cos(...) / (2 pi m).
  double d = 0.0;
  for (const Movement& m : movements_) {
    d -= m.weight * grid_.cosine(m.cyclesPerLoop, n, m.offset) /
         (2.0 * std::numbers::pi * m.cyclesPerLoop);
  }
  return d;
}

Bellows::Curve Bellows::sampled() const {
  Curve c;
  c.pressure.resize(grid_.frames);
  c.drift.resize(grid_.frames);
  for (uint32_t n = 0; n < grid_.frames; ++n) {
    c.pressure[n] = pressure(n);
    c.drift[n] = drift(n);
  }
  return c;
}
