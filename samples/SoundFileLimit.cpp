// SPDX-License-Identifier: ISC
#include "samples/SoundFileLimit.h"

#include <cmath>
#include <cstdio>

// Words the refusals of sound files that are too long or have an unplayable rate or channel count;
// an empty string means accepted. The limit is divided by the channels because frames x channels
// could overflow: at 2 channels, 691,200,000 frames pass and one more is refused.
std::string soundFileLengthFailure(uint64_t frames, uint64_t channels) {
  if (channels != 0 && frames <= kMaxSoundFileSamples / channels) return {};
  return "too long: " + std::to_string(frames) + " frames of " + std::to_string(channels) +
         " channels; the limit is " + std::to_string(kMaxSoundFileSamples) +
         " samples (one hour of stereo at 192 kHz)";
}

std::string soundFileShapeFailure(double rate, int64_t channels) {
  if (channels <= 0) return "no channels";
  if (channels > kMaxSoundFileChannels) {
    return std::to_string(channels) + " channels; up to " + std::to_string(kMaxSoundFileChannels);
  }
  if (std::isnan(rate)) return "sample rate not a number";
  if (std::isinf(rate)) return rate > 0 ? "sample rate infinite" : "sample rate -infinite";
  // NaN and the infinities are gone by here, so what falls through is above the maximum, zero or
  // negative.
  if (rate > 0 && rate <= kMaxSoundFileRate) return {};
  char text[80];
  if (rate > kMaxSoundFileRate) {
    std::snprintf(text, sizeof text, "sample rate %.10g Hz; up to %.10g Hz", rate,
                  kMaxSoundFileRate);
  } else {
    std::snprintf(text, sizeof text, "sample rate %.10g Hz", rate);
  }
  return text;
}
