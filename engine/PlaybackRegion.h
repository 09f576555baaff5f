// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// A consistent copy of a voice's region [begin, end), taken once per block by the render thread,
// with the bounds the inner loops compare a frame index against, so that they find the region's
// tail without arithmetic per tap. The region is read as if it were circular: a tap past the
// end reads the first frames of the region.
struct PlaybackRegion {
  static constexpr int32_t kMaxReach = 5;  // taps beyond the frame index (quintic)

  int32_t begin = 0;
  int32_t end = 0;
  double beginFrame = 0.0;  // begin and end as positions
  double endFrame = 0.0;
  int32_t endMinus[kMaxReach + 1] = {};  // endMinus[k] = end - k
  // wrapped[d] = the frame read by a tap d frames past the end: begin + d, wrapping around again
  // inside a region shorter than the reach, so that no tap ever leaves the region.
  int32_t wrapped[kMaxReach] = {};

  // Requires 0 <= begin < end.
  static PlaybackRegion make(int32_t begin, int32_t end) {
    PlaybackRegion r;
    r.begin = begin;
    r.end = end;
    r.beginFrame = begin;
    r.endFrame = end;
    for (int32_t k = 0; k <= kMaxReach; ++k) r.endMinus[k] = end - k;
    const int32_t length = end - begin;
    for (int32_t d = 0; d < kMaxReach; ++d) r.wrapped[d] = begin + d % length;
    return r;
  }

  int32_t length() const { return end - begin; }

  // The frame that tap m of an output at frame index i reads; i in [begin, end), m <= kMaxReach.
  int32_t tap(int32_t i, int32_t m) const {
    const int32_t pastEnd = (i - end) + m;  // never overflows, unlike i + m
    return pastEnd < 0 ? i + m : wrapped[pastEnd];
  }
};
