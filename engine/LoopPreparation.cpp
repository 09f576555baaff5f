// SPDX-License-Identifier: ISC
#include "engine/LoopPreparation.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Whether every channel plane of the record lies inside its samples.
bool planesHoldFrames(const AudioData& s) {
  // The stride must cover the frames, or one channel's plane would run into the next. Zero frames
  // pass here.
  if (s.data == nullptr || s.channels < 1 || s.frames < 0 || s.channelStride < s.frames) {
    return false;
  }
  // The last plane needs only its frames, not a whole stride: 2 channels of 900 frames at stride
  // 1000 reach 1900 samples. The sum is 64-bit so that a large record cannot overflow it.
  const int64_t reach = int64_t{s.channels - 1} * s.channelStride + s.frames;
  return reach <= s.sampleCount;
}

}  // namespace

uint32_t LoopPreparation::crossfadeLength(int32_t frames, float sampleRate) {
  float length = static_cast<float>(frames / 3);
  const float limit = kMaxCrossfadeSeconds * sampleRate;
  if (length > limit) length = limit;
  // Written as a negation so that a NaN from the sample rate also becomes 0; converting NaN or a
  // negative float to unsigned is undefined.
  if (!(length > 0.0f)) length = 0.0f;
  return static_cast<uint32_t>(length);
}

bool LoopPreparation::apply(AudioData& sample) {
  if (!sample.loaded) return false;
  const int32_t n = sample.frames;
  if (n < kMinFrames) {
    std::fprintf(stderr,
                 "ShrutiString.setStringFile has incorrect begin/end interval [%d,%d]. "
                 "Min length=%d\n",
                 0, n - 1, kMinFrames);
    return false;
  }
  if (!planesHoldFrames(sample)) return false;

  const uint32_t length = crossfadeLength(n, sample.sampleRate);
  if (length > 0) {
    const double w = (std::numbers::pi / 2.0) / length;
    const uint32_t tail = static_cast<uint32_t>(n) - length;
    for (uint32_t k = 0; k < length; ++k) {
      // The same gains for every channel; they sum to 1.
      const double g = std::sin(k * w);
      for (int32_t c = 0; c < sample.channels; ++c) {
        float* x = sample.data.get() + static_cast<size_t>(c) * sample.channelStride;
        // Working in place is sound because the crossfade is about a third of the sample: with
        // 48000 frames at 48 kHz, frames 0 to 15999 are written and 32000 to 47999 read, so no
        // read meets a rewritten frame.
        x[k] = static_cast<float>(x[k] * g + x[tail + k] * (1.0 - g));
      }
    }
  }
  const int32_t loopFrames = n - static_cast<int32_t>(length);
  sample.frames = loopFrames;
  sample.sampleCount = loopFrames * sample.channels;
  return true;
}
