// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

#include "samples/AudioData.h"
#include "engine/BlockState.h"
#include "engine/InterpolationQuality.h"
#include "engine/LatestValue.h"
#include "engine/PendingRequest.h"
#include "engine/PublishedPointer.h"

// The playback state of one voice and the kernel that renders it: the voice's sample is read
// from the current position at a fractional step, interpolated at the chosen quality, and
// played once through its region [begin, end) or looped a given number of times.
//
// The control thread (file, pitch and quality changes, shruti starts) writes the shared fields
// while the render thread runs renderBlock; each shared field is a hand-over cell
// (LatestValue, PublishedPointer, PendingRequest), and the kernel reads each once per block.
class StringPlayback {
public:
  StringPlayback() = default;
  StringPlayback(const StringPlayback&) = delete;
  StringPlayback& operator=(const StringPlayback&) = delete;

  // Render thread. Overwrites frames entries of left (and of right when two channels are
  // rendered) and returns the number of channels written: 0 (nothing written: no loaded
  // sample, not playing, empty region), 1, or 2 for a two-channel sample with stereoOut. A
  // voice that ends inside the block writes 0.0 to the rest of it. Allocates and locks nothing.
  // `output` may instead scale the frames by a level, or add them so scaled to what the buffers
  // hold, and feed a mono layout to right as well. A step that differs from the one of the
  // voice's last sounding block moves from that one to the new one across the block.
  int renderBlock(bool stereoOut, float* left, float* right, uint16_t frames,
                  const BlockOutput& output = {});

  // Region assignment, with the position kept inside: a position at or past a new end wraps to
  // its integer part modulo end (0 for an empty region), one below a new begin moves to begin.
  void setBegin(int32_t frame);
  void setEnd(int32_t frame);
  // Render thread: the next block starts a new take at its own step, not gliding from the last.
  void startAtStep() { renderedStep_ = 0.0; }
  int32_t begin() const { return begin_.get(); }
  int32_t end() const { return end_.get(); }

  // The sample: not owned; may be null. Published by the installing thread once the sample and
  // its loop preparation are complete.
  PublishedPointer<const AudioData> sample;
  LatestValue<float> outputRate{0.0f};            // Hz, the host's sample rate; control
  LatestValue<double> position{0.0};              // frames; integer part = frame index; render,
                                                  // control at a pluck or region change
  uint16_t blockSize = 0;                         // frames per host block; sizes the fade ramp
  LatestValue<double> ratio{1.0};                 // pitch ratio, > 0; 1.0 = recorded pitch; control
  LatestValue<double> takeStep{1.0};              // a set's take: its zone to the set's note;
                                                  // 1.0 for any other sample; render at a pluck
  LatestValue<double> step{1.0};                  // frames read per output frame; render per block
  LatestValue<InterpolationQuality> quality{InterpolationQuality::Correct};  // control
  LatestValue<bool> loopEnabled{false};           // false: play the region once; control
  LatestValue<int32_t> loopCount{0};              // passes left when looping; render counts down
  PendingRequest<int32_t> restart;                // a deferred pluck and the frame it starts at
  std::unique_ptr<float[]> fadeRamp;              // blockSize entries; control, while no render
  LatestValue<int32_t> playing{0};                // 1 while sounding; only then rendered
  double bend = 1.0;                              // render thread: a pull on the pitch this
                                                  // block (the bellows'), 1.0 for none

private:
  double renderedStep_ = 0.0;      // the step the last block ended at; 0: it did not sound
  LatestValue<int32_t> begin_{0};  // first frame of the region
  LatestValue<int32_t> end_{0};    // one past the last frame of the region
};
