// SPDX-License-Identifier: ISC
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/PlaybackRegion.h"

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

// How a rendered frame v reaches its output: written as it is, written as v * level, or added
// as out + v * level. The last two are the render path's level and mix of a voice, with the
// float operations of separate passes over the block, so with their bits.
enum class BlockMix : uint8_t { Write, Scale, Add };

struct BlockOutput {
  BlockMix mix = BlockMix::Write;
  float level = 1.0f;
  bool monoToBoth = false;  // a mono layout also goes to out[1], like a copy of out[0]
};

// Channel 0 of the sample into out[0], and channel 1 into out[1] when two are rendered.
struct BlockChannels {
  const float* in[2];
  float* out[2];
  BlockOutput output{};

  bool writesAsIs() const { return output.mix == BlockMix::Write && !output.monoToBoth; }

  // Output frame k of channel c.
  void put(int c, uint32_t k, float v) const {
    switch (output.mix) {
      case BlockMix::Write: out[c][k] = v; return;
      case BlockMix::Scale: out[c][k] = v * output.level; return;
      case BlockMix::Add: out[c][k] = out[c][k] + v * output.level; return;
    }
  }

  // Output frame k: left, and right for a stereo layout.
  void putFrame(bool stereo, uint32_t k, float left, float right) const {
    put(0, k, left);
    if (stereo) put(1, k, right);
    else if (output.monoToBoth) put(1, k, left);
  }
};

// The voice has reached the end of its region with no pass left: the rest of the block is
// silent and the voice stops at begin.
inline void stopAtEnd(const BlockChannels& ch, bool stereo, uint32_t from, uint32_t frames,
                      const PlaybackRegion& r, BlockCursor& c) {
  if (ch.writesAsIs()) {
    std::fill(ch.out[0] + from, ch.out[0] + frames, 0.0f);
    if (stereo) std::fill(ch.out[1] + from, ch.out[1] + frames, 0.0f);
  } else {
    for (uint32_t k = from; k < frames; ++k) ch.putFrame(stereo, k, 0.0f, 0.0f);
  }
  c.position = r.beginFrame;
  c.playing = false;
}
