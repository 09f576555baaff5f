#include "CopyPath.h"

#include <algorithm>
#include <cstring>

void copyBlock(const BlockChannels& ch, bool stereo, uint32_t frames, const PlaybackRegion& r,
               BlockCursor& c) {
  auto i = static_cast<int32_t>(c.position);
  uint32_t done = 0;
  for (;;) {
    const auto available = static_cast<uint32_t>(r.end - i);
    const uint32_t count = std::min(frames - done, available);
    std::memcpy(ch.out[0] + done, ch.in[0] + i, count * sizeof(float));
    if (stereo) std::memcpy(ch.out[1] + done, ch.in[1] + i, count * sizeof(float));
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
