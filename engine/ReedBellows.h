// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// What the bellows does to a reed over one block: its level at the block's first frame and just
// after its last (linear between), and the factor its pitch is pulled by.
struct BellowsBlock {
  float gainStart = 1.0f;
  float gainEnd = 1.0f;
  double pitch = 1.0;
};

// The one bellows of the shruti box, blowing every built-in reed at once: irregular strokes,
// each a few seconds long and of its own depth, the pressure sagging a little through a stroke
// and dipping briefly at each reversal; the reeds' level follows the pressure and their pitch
// sinks slightly as it rises, as free reeds do. From rest the bellows first fills, so a drone
// speaks over a few hundred milliseconds instead of starting with a step.
//
// Render thread only, once prepared: it allocates nothing and draws its strokes from a small
// generator of its own. Every engine starts it from the same seed, so two instances of a preset
// play the same drone and every render repeats exactly; the generator runs on across rests, so
// a drone started again blows new strokes.
class ReedBellows {
public:
  static constexpr double kFillSeconds = 0.30;

  // Control thread at a rate change, or the render thread at a block-size change.
  void prepare(double sampleRate);

  // Render thread: the next `frames` of blowing.
  BellowsBlock advance(uint32_t frames);

  // Render thread: a block in which no reed was blown. The bellows is at rest; the next block
  // blown fills it again.
  void rest() { filling_ = false; }

private:
  struct Stroke {
    double start = 0.0, length = 1.0;  // s
    double topDb = 0.0, sagDb = 0.0;   // level at the stroke's start and its fall over it
    double dipDb = 0.0, dipSeconds = 0.2;
  };

  void startFilling();
  Stroke nextStroke(double start);
  double uniform(double low, double high);
  // The level (dB) and the fill (0 ... 1) at t seconds since the bellows started.
  double levelDb(double t) const;
  double gainAt(double t) const;

  double rate_ = 44100.0;
  bool filling_ = false;
  uint64_t frame_ = 0;  // since the bellows started
  double previousEndDb_ = 0.0;
  Stroke stroke_;
  uint64_t random_ = 0x5EEDB3110C5ull;
};
