// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/BlockState.h"
#include "engine/Interpolators.h"
#include "engine/PlaybackRegion.h"

// The interpolating path one frame at a time: what every kernel does where its vector runs do
// not fit (near the end of the region and of the block), and all that it does for a voice whose
// steps keep crossing the end. Plain code for any processor; render thread.

// A step so long that the position is still past the end after going back by one region
// length: it is folded into the region (one pass is used up, as for any jump back).
[[gnu::noinline]] inline double foldLongStep(double next, const PlaybackRegion& r) {
  next = r.beginFrame + std::fmod(next - r.beginFrame, static_cast<double>(r.length()));
  return next < r.endFrame ? next : r.beginFrame;
}

// Adds the step to the position, going back to begin when the end is passed and a pass is
// left. False when the voice ends instead; the position is then left as it was.
inline bool advanceFrame(double& position, double step, const PlaybackRegion& r, BlockCursor& c) {
  double next = position + step;
  if (next >= r.endFrame) {
    if (!c.passLeft()) return false;
    next = next + r.beginFrame - r.endFrame;
    --c.loopCount;
    if (next >= r.endFrame) next = foldLongStep(next, r);
  }
  position = next;
  return true;
}

// The taps of an output at frame index i: straight from the sample, or, where they reach past
// the end of the region, read circularly into `tail`.
template <int32_t Reach>
inline const float* readTaps(const float* x, int32_t i, const PlaybackRegion& r, float* tail) {
  if (i < r.endMinus[Reach]) return x + i;
  for (int32_t m = 0; m <= Reach; ++m) tail[m] = x[r.tap(i, m)];
  return tail;
}

// Output frame k of each rendered channel: interpolate(taps) of the channel's taps at index i.
template <int32_t Reach, bool Stereo, class Interpolate>
inline void putInterpolated(const BlockChannels& ch, uint32_t k, int32_t i, const PlaybackRegion& r,
                            Interpolate interpolate) {
  float tail[Reach + 1];
  const float left = interpolate(readTaps<Reach>(ch.in[0], i, r, tail));
  ch.putFrame(Stereo, k, left, Stereo ? interpolate(readTaps<Reach>(ch.in[1], i, r, tail)) : 0.0f);
}

// Output frame k of each rendered channel, interpolated at position p.
struct LinearFrame {
  static constexpr int32_t reach = 1;
  template <bool Stereo>
  static void render(const BlockChannels& ch, uint32_t k, double p, const PlaybackRegion& r) {
    const auto i = static_cast<int32_t>(p);
    const float f = linearFraction(p, i);
    putInterpolated<reach, Stereo>(ch, k, i, r,
                                   [f](const float* y) { return interpolateLinear(f, y); });
  }
};

struct CubicFrame {
  static constexpr int32_t reach = 3;
  template <bool Stereo>
  static void render(const BlockChannels& ch, uint32_t k, double p, const PlaybackRegion& r) {
    const auto i = static_cast<int32_t>(p);
    const double t = cubicT(p, i);
    putInterpolated<reach, Stereo>(ch, k, i, r,
                                   [t](const float* y) { return interpolateCubic(t, y); });
  }
};

struct QuinticFrame {
  static constexpr int32_t reach = 5;
  template <bool Stereo>
  static void render(const BlockChannels& ch, uint32_t k, double p, const PlaybackRegion& r) {
    const auto i = static_cast<int32_t>(p);
    const QuinticWeights w = quinticWeights(quinticT(p, i));
    putInterpolated<reach, Stereo>(ch, k, i, r,
                                   [&w](const float* y) { return interpolateQuintic(w.w, y); });
  }
};

// One frame at the cursor: false (and the rest of the block silent) when the voice ends there.
template <class Frame, bool Stereo>
inline bool renderOneFrame(const BlockChannels& ch, uint32_t k, uint32_t frames, double& position,
                           double step, const PlaybackRegion& r, BlockCursor& c) {
  const double p = position;
  if (!advanceFrame(position, step, r, c)) {
    stopAtEnd(ch, Stereo, k, frames, r, c);
    return false;
  }
  Frame::template render<Stereo>(ch, k, p, r);
  return true;
}
