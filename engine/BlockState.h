#pragma once

#include <algorithm>
#include <cstdint>

#include "PlaybackRegion.h"

// What one renderBlock call works on, shared by the copy path and the interpolating path. The
// voice's fields are loaded into it once at the start of the block and stored back at its end.
struct BlockCursor {
  double position;
  int32_t loopCount;
  bool looping;
  bool playing = true;

  // Whether the end of the region may be passed once more: with looping on, a count of N plays
  // the region N times in all.
  bool passLeft() const { return looping && loopCount >= 2; }
};

// Channel 0 of the sample into out[0], and channel 1 into out[1] when two are rendered.
struct BlockChannels {
  const float* in[2];
  float* out[2];
};

// The voice has reached the end of its region with no pass left: the rest of the block is
// silent and the voice stops at begin.
inline void stopAtEnd(const BlockChannels& ch, bool stereo, uint32_t from, uint32_t frames,
                      const PlaybackRegion& r, BlockCursor& c) {
  std::fill(ch.out[0] + from, ch.out[0] + frames, 0.0f);
  if (stereo) std::fill(ch.out[1] + from, ch.out[1] + frames, 0.0f);
  c.position = r.beginFrame;
  c.playing = false;
}
