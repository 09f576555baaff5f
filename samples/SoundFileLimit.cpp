#include "samples/SoundFileLimit.h"

std::string soundFileLengthFailure(uint64_t frames, uint64_t channels) {
  if (channels != 0 && frames <= kMaxSoundFileSamples / channels) return {};
  return "too long: " + std::to_string(frames) + " frames of " + std::to_string(channels) +
         " channels; the limit is " + std::to_string(kMaxSoundFileSamples) +
         " samples (one hour of stereo at 192 kHz)";
}
