#pragma once

#include <atomic>
#include <cstdint>

class TampuraString;

// The tampura's pluck scheduler. The switched-on strings are plucked in index order; after each
// pluck it waits that string's gap before the next switched-on string, and after the last one
// its gap before starting again. The speed scales every gap; the fuzz moves the start point of
// every string but the first by a random amount.
//
// Start points are precomputed in frames (scheduleRecompute) so that advance, once per block,
// only compares integers. The main thread writes the settings and recomputes while the render
// thread advances and recomputes at a cycle wrap; every shared field is an atomic used relaxed,
// so a block that overlaps a recompute may see a mix of old and new start points.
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

  std::atomic<int32_t> position{0};  // frames into the current cycle
  std::atomic<int32_t> blockSize{256};  // frames of one host block
  std::atomic<int32_t> sampleRate{44100};
  std::atomic<int32_t> gaps[kStringCount] = {1000, 1000, 1000, 1000, 1000};  // ms, the engine's
  std::atomic<bool> on[kStringCount] = {};  // copy of the strings' switches
  std::atomic<int32_t> starts[kStringCount] = {};  // frames into the cycle
  std::atomic<int32_t> total{0};  // ms, the gaps of the switched-on strings
  std::atomic<int32_t> cycleLength{0};  // frames; 0 stops the plucking
  std::atomic<float> timeScale{1.0f};
  std::atomic<int32_t> speed{100};  // percent
  std::atomic<float> fuzz{0.0f};  // ms
  std::atomic<float> fuzzAmount{0.0f};
  std::atomic<bool> fuzzChanged{false};

private:
  TampuraString* voices[kStringCount];  // the engine's strings, not owned
};
