// SPDX-License-Identifier: ISC
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/RenderPath.h"
#include "lv2/BypassFade.h"

// Runs the engine's render path in blocks of one fixed length, whatever lengths the host's run
// calls have, and hands the drone out frame by frame. LV2 hosts split their cycles freely (at
// automation points, loop ends, ...); the render path would restart the tampura cycle and
// reallocate at every change of length, so it is never shown one.
//
// prepare on the host's instantiation thread; render on the render thread, where it allocates
// nothing.
class EngineBlockRenderer {
public:
  template <class Engine>
  void prepare(Engine& engine, uint32_t blockFrames) {
    block = blockFrames;
    left.reset(new float[block]());
    right.reset(new float[block]());
    next = block;
    renderPath.initialize(engine, block);
  }

  // The drone is rendered again from the next call on, from a fresh block.
  void reset() { next = block; }

  uint32_t blockFrames() const { return block; }
  // Frames handed out before the engine renders its next block (0: the next frame starts one).
  uint32_t framesToNextBlock() const { return block - next; }

  // Writes (add false) or adds (add true) `frames` frames of drone to both outputs, scaled by
  // the bypass fade. While the fade is fully off the engine does not render: the drone goes on
  // where it stopped when the host enables the plug-in again.
  template <class Engine>
  void render(Engine& engine, float* outLeft, float* outRight, uint32_t frames, bool add,
              BypassFade& fade) {
    if (block == 0 || fade.fullyOff()) {  // not prepared, or bypassed: no drone
      if (!add) std::fill(outLeft, outLeft + frames, 0.0f);
      if (!add) std::fill(outRight, outRight + frames, 0.0f);
      return;
    }
    uint32_t done = 0;
    while (done < frames) {
      if (next == block) {
        silent = renderPath.renderInstrument(engine, left.get(), right.get(), block);
        next = 0;
      }
      const uint32_t n = std::min(frames - done, block - next);
      const float* l = left.get() + next;
      const float* r = right.get() + next;
      if (!fade.fullyOn()) {
        for (uint32_t i = 0; i < n; ++i) {
          const float g = fade.next();
          outLeft[done + i] = (add ? outLeft[done + i] : 0.0f) + l[i] * g;
          outRight[done + i] = (add ? outRight[done + i] : 0.0f) + r[i] * g;
        }
      } else if (!add) {
        std::copy(l, l + n, outLeft + done);
        std::copy(r, r + n, outRight + done);
      } else if (!silent) {
        for (uint32_t i = 0; i < n; ++i) outLeft[done + i] += l[i];
        for (uint32_t i = 0; i < n; ++i) outRight[done + i] += r[i];
      }
      next += n;
      done += n;
    }
  }

private:
  RenderPath renderPath;
  uint32_t block = 0;
  uint32_t next = 0;  // the first frame of the current block not handed out yet
  bool silent = true;
  std::unique_ptr<float[]> left;
  std::unique_ptr<float[]> right;
};
