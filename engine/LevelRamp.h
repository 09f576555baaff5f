// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The level factor the render path applies to one voice. A level that changes between blocks
// moves from the factor last applied to the new one in a straight line, across the block (or
// across minFrames when the block is shorter, running on into the next blocks), so that neither
// automation nor a fader steps; a level that holds is applied as one factor, as before.
// Render thread only.
class LevelRamp {
public:
  // The level wanted for this block of `frames` frames. A new value starts a ramp from where the
  // factor is now; the first value after a silence is taken at once.
  void aim(float level, uint32_t frames, uint32_t minFrames) {
    if (!sounding_) {
      sounding_ = true;
      from_ = target_ = level;
      length_ = done_ = 0;
      return;
    }
    if (level == target_) return;
    from_ = gainAfter(done_);
    target_ = level;
    length_ = frames > minFrames ? frames : minFrames;
    done_ = 0;
  }

  // The voice did not sound in this block: it starts at its level when it sounds again.
  void silence() { sounding_ = false; }

  bool moving() const { return done_ < length_; }

  // The factor of frame k of the current block.
  float gain(uint32_t k) const { return gainAfter(done_ + k + 1); }

  // The block's frames have been applied.
  void advance(uint32_t frames) {
    done_ = moving() && length_ - done_ > frames ? done_ + frames : length_;
  }

private:
  float gainAfter(uint32_t frames) const {
    if (frames >= length_) return target_;
    return from_ + (target_ - from_) * (static_cast<float>(frames) / static_cast<float>(length_));
  }

  bool sounding_ = false;
  float from_ = 0.0f;
  float target_ = 0.0f;
  uint32_t length_ = 0;
  uint32_t done_ = 0;
};
