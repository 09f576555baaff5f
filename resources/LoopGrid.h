// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

// The frequencies that loop: over a loop of `frames` samples at `rate` every component must make
// a whole number of cycles, so it lies on the grid rate / frames. Phases are taken from whole
// numbers of cycles per loop and the sample index modulo the loop, so a sound computed from
// them satisfies x[n + frames] = x[n] exactly, not merely to rounding.
struct LoopGrid {
  uint32_t frames = 1u << 19;
  double rate = 44100.0;

  double spacingHz() const { return rate / frames; }
  // The grid line nearest to hz.
  uint32_t cyclesFor(double hz) const {
    return static_cast<uint32_t>(std::lround(hz / spacingHz()));
  }
  double frequencyOf(uint32_t cycles) const { return cycles * spacingHz(); }

  // Phase in cycles (0 ... 1) at sample n of a component making `cycles` cycles per loop.
  double phase(uint64_t cycles, uint64_t n) const {
    return static_cast<double>((cycles * n) % frames) / frames;
  }
  // cos and sin of 2 pi (phase + offset), for the slow movements.
  double cosine(uint64_t cycles, uint64_t n, double offset = 0.0) const {
    return std::cos(2.0 * std::numbers::pi * (phase(cycles, n) + offset));
  }
  double sine(uint64_t cycles, uint64_t n, double offset = 0.0) const {
    return std::sin(2.0 * std::numbers::pi * (phase(cycles, n) + offset));
  }
};
