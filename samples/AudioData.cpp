// SPDX-License-Identifier: ISC
#include "samples/AudioData.h"

#include <limits>
#include <new>

// Empties a record or gives it new planes; allocate starts with clear, so a refused size or failed
// allocation leaves null plane pointers, not stale ones.
void AudioData::clear() {
  loaded = false;
  loopPrepared = false;
  sampleRate = 0.0f;
  channels = 0;
  frames = 0;
  channelStride = 0;
  sampleCount = 0;
  data.reset();
  takes.clear();
  zones.clear();
  firstChannel = left = right = nullptr;
}

bool AudioData::allocate(int32_t channelCount, int32_t frameCount, bool zeroed) {
  // Saved across clear, which zeroes it: SPCMIReader sets the rate before it allocates.
  const float rate = sampleRate;
  clear();
  sampleRate = rate;
  if (channelCount <= 0 || frameCount < 0) return false;
  const int64_t count = int64_t{channelCount} * frameCount;
  if (count > std::numeric_limits<int32_t>::max()) return false;
  const size_t n = static_cast<size_t>(count);
  // Zero frames still succeed, since new float[0] returns a non-null pointer.
  data.reset(zeroed ? new (std::nothrow) float[n]() : new (std::nothrow) float[n]);
  if (!data) return false;
  channels = channelCount;
  frames = channelStride = frameCount;
  sampleCount = static_cast<int32_t>(count);
  firstChannel = left = data.get();
  right = channelCount > 1 ? data.get() + frameCount : data.get();
  return true;
}
