// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/LatestValue.h"

class TampuraString;

// The tampura's pluck scheduler. The switched-on strings are plucked in index order; after each
// pluck it waits that string's gap before the next switched-on string, and after the last one
// its gap before starting again. The speed scales every gap; the fuzz moves the start point of
// every string but the first by a random amount.
//
// Start points are precomputed in frames (scheduleRecompute) so that advance, once per block,
// only compares integers. The control thread writes the settings and recomputes while the render
// thread advances and recomputes at a cycle wrap; every shared field is a LatestValue, so a
// block that overlaps a recompute may see a mix of old and new start points.
class TSP {
public:
  static constexpr int32_t kStringCount = 5;

  explicit TSP(TampuraString (&strings)[kStringCount]);
  TSP(const TSP&) = delete;
  TSP& operator=(const TSP&) = delete;

  // Start points and cycle length from the gaps, switches, speed, sample rate and fuzz; draws
  // one random displacement for each string after the first (switched on or not) while the fuzz
  // is not 0. Clears the fuzz-changed flag.
  void scheduleRecompute();

  // Render thread, once per block before any voice renders: plucks the first switched-on string
  // whose start point s has s <= position < s + block size, moves the position on by one block
  // (modulo the cycle), and redraws the fuzz at a wrap (fuzz above 2 ms) or removes it once
  // after it was set to 0.
  void advance();

  // percent, with time scale = percent x 0.01.
  void setSpeed(int32_t percent);
  // amount (0 ... 1), fuzz = amount x 250 ms; marks the fuzz changed. Does not recompute.
  void setFuzz(float amount);
  // The host's rate, truncated toward zero (and held inside the 32-bit range).
  void setSampleRate(double hz);

  // Written by the control thread (settings, and a recompute after each change) and by the
  // render thread (advance, and a recompute at a cycle wrap).
  LatestValue<int32_t> position{0};     // frames into the current cycle; render
  LatestValue<int32_t> blockSize{256};  // frames of one host block
  LatestValue<int32_t> sampleRate{44100};
  LatestValue<int32_t> gaps[kStringCount] = {1000, 1000, 1000, 1000, 1000};  // ms, the engine's
  LatestValue<bool> on[kStringCount] = {};      // copy of the strings' switches
  LatestValue<int32_t> starts[kStringCount] = {};  // frames into the cycle
  LatestValue<int32_t> total{0};        // ms, the gaps of the switched-on strings
  LatestValue<int32_t> cycleLength{0};  // frames; 0 stops the plucking
  LatestValue<float> timeScale{1.0f};
  LatestValue<int32_t> speed{100};      // percent
  LatestValue<float> fuzz{0.0f};        // ms
  LatestValue<float> fuzzAmount{0.0f};
  LatestValue<bool> fuzzChanged{false};

private:
  TampuraString* voices[kStringCount];  // the engine's strings, not owned
};
