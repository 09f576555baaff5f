// SPDX-License-Identifier: ISC
#include "engine/CopyPath.h"

#include <algorithm>
#include <cstring>

namespace {

// count frames from frame `from` of the sample to output frames `at` on.
void copyFrames(const BlockChannels& ch, bool stereo, uint32_t at, int32_t from, uint32_t count) {
  // Only output written unchanged can be copied whole; a level, a mix or a mono layout doubled to
  // both outputs needs each frame passed through putFrame.
  if (ch.writesAsIs()) {
    std::memcpy(ch.out[0] + at, ch.in[0] + from, count * sizeof(float));
    if (stereo) std::memcpy(ch.out[1] + at, ch.in[1] + from, count * sizeof(float));
    return;
  }
  for (uint32_t k = 0; k < count; ++k)
    ch.putFrame(stereo, at + k, ch.in[0][from + k], ch.in[1][from + k]);
}

}  // namespace

// With region 0 to 100, position 90, a count of 3 and 256 frames, it copies 10, 100 and 100
// frames, then stopAtEnd silences the last 46.
void copyBlock(const BlockChannels& ch, bool stereo, uint32_t frames, const PlaybackRegion& r,
               BlockCursor& c) {
  auto i = static_cast<int32_t>(c.position);
  uint32_t done = 0;
  for (;;) {
    // The position must not lie past r.end, or the cast would make a huge count.
    const auto available = static_cast<uint32_t>(r.end - i);
    const uint32_t count = std::min(frames - done, available);
    copyFrames(ch, stereo, done, i, count);
    done += count;
    if (count < available) {
      c.position = static_cast<double>(i) + count;
      return;
    }
    // The end of the region is reached.
    if (!c.passLeft()) {
      if (c.looping && c.loopCount > 0) --c.loopCount;
      stopAtEnd(ch, stereo, done, frames, r, c);
      return;
    }
    --c.loopCount;
    i = r.begin;
    if (done == frames) {
      c.position = r.beginFrame;
      return;
    }
  }
}
