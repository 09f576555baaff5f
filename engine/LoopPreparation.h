// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "samples/AudioData.h"

// Turns a user's sound file into a seamless loop, in place: the head of the sample fades in
// over a copy of its tail, which fades out with the complementary gain, and the tail is then
// dropped, so that the frame after the new last one is the old frame the tail began with.
// Control thread, on a record that no voice can read yet (it rewrites the samples and the length).
class LoopPreparation {
public:
  static constexpr int32_t kMinFrames = 128;
  static constexpr float kMaxCrossfadeSeconds = 3.0f;

  // Frames of the crossfade for a sample of `frames` frames (>= 0) at `sampleRate`: a third of
  // the sample, at most three seconds of it.
  static uint32_t crossfadeLength(int32_t frames, float sampleRate);

  // Crossfades every channel and shortens the record to frames - crossfadeLength. Fails on a
  // record that is not loaded or whose planes do not hold its frames; fails with a message on
  // the standard error stream when the sample is shorter than kMinFrames. A failed preparation
  // leaves the record as it was.
  static bool apply(AudioData& sample);
};
