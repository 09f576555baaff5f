// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Smooth value noise on an integer lattice, from a fixed seed, so every build draws the same
// grain. Answers values in [0, 1].
class Grain {
public:
  explicit Grain(uint32_t seed) : seed_(seed) {}

  // One octave: bilinear blend of lattice values with a smoothstep.
  double at(double x, double y) const;
  // Several octaves, each twice as fine and half as strong, normalised back to [0, 1].
  double layered(double x, double y, int octaves) const;

private:
  double lattice(int32_t x, int32_t y) const;

  uint32_t seed_;
};
