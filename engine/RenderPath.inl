// Template definitions of RenderPath; included by RenderPath.h only.
#include <algorithm>
#include <cstring>

#include "engine/BlockState.h"

namespace render_detail {

inline void scale(float* x, float g, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) x[i] *= g;
}

inline void multiplyAdd(float* dst, const float* src, float g, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) dst[i] += src[i] * g;
}

inline void add(float* dst, const float* src, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) dst[i] += src[i];
}

inline void copy(float* dst, const float* src, uint32_t n) {
  if (dst != src) std::memmove(dst, src, n * sizeof(float));
}

}  // namespace render_detail

inline void RenderPath::resizeDroneBuffers(uint32_t frames) {
  frames_ = frames;
  droneLeft.reset(new float[frames]());
  droneRight.reset(new float[frames]());
}

template <class Engine>
void RenderPath::initialize(Engine& engine, uint32_t maxFrames) {
  resizeDroneBuffers(maxFrames);
  engine.changeBlockSize(static_cast<int32_t>(maxFrames));
}

template <class Engine>
void RenderPath::adaptBlockSize(Engine& engine, uint32_t frames) {
  if (frames == frames_ && droneLeft) return;
  // The only allocation of the render thread: hosts change the block size rarely.
  resizeDroneBuffers(frames);
  engine.changeBlockSize(static_cast<int32_t>(frames));
}

template <class Engine>
bool RenderPath::renderVoices(Engine& engine, float* left, float* right, uint32_t frames) {
  using namespace render_detail;
  const auto n = static_cast<uint16_t>(frames);
  engine.advanceScheduler();
  const float general = engine.generalLevel.get();
  // The voices of a built-in set go to the room's bus (an engine with a room), the others
  // straight to the output: each target has its own first voice, which it takes unmixed.
  constexpr bool kRoom = requires { engine.room; };
  bool sounded = false, roomFed = false;
  for (auto& voice : engine.voices) {
    if (!voice.on.get()) continue;
    const auto* sample = voice.playback.sample.get();
    if (sample == nullptr || !sample->loaded || voice.playback.playing.get() == 0) continue;

    // A set's pluck carries its own level change; 1.0 for any other sample, the same bits.
    const float level = voice.level.get() * voice.pluckLevel.get() * general;
    const bool stereoOut = sample->channels == 2;
    bool* into = &sounded;
    float* outLeft = left;
    float* outRight = right;
    if constexpr (kRoom) {
      if (!sample->takes.empty()) {
        into = &roomFed;
        outLeft = engine.room.busLeft();
        outRight = engine.room.busRight();
      }
    }
    if (!voice.playback.restart.pending()) {
      // The kernel scales the voice, or adds it scaled, as it stores each frame: the same float
      // operations as the passes below, without them.
      const BlockOutput mix{*into ? BlockMix::Add : BlockMix::Scale, level, true};
      if (voice.playback.renderBlock(stereoOut, outLeft, outRight, n, mix) != 0) *into = true;
      continue;
    }

    // A restart fades what the voice rendered before it is scaled.
    float* l = *into ? engine.mixLeft.get() : outLeft;
    float* r = *into ? engine.mixRight.get() : outRight;
    const int channels = voice.playback.renderBlock(stereoOut, l, r, n);
    if (channels == 0) continue;
    voice.applyPendingRestart(channels, l, r, frames);

    if (!*into) {
      scale(l, level, frames);
      if (channels == 2) scale(r, level, frames);
      else copy(r, l, frames);
      *into = true;
    } else {
      multiplyAdd(outLeft, l, level, frames);
      multiplyAdd(outRight, channels == 2 ? r : l, level, frames);
    }
  }
  if constexpr (kRoom) {
    if (engine.room.process(roomFed, left, right, frames, sounded)) sounded = true;
  }
  return sounded;
}

template <class Engine>
bool RenderPath::renderInstrument(Engine& engine, float* left, float* right, uint32_t frames) {
  bool sounded = false;
  if (frames > 0 && frames <= kMaxFrames) {
    // The block-size change reads the voices' samples too (prepare), so it is guarded as well.
    engine.renderGuard.enterBlock();
    adaptBlockSize(engine, frames);
    sounded = renderVoices(engine, left, right, frames);
    engine.renderGuard.leaveBlock();
  }
  if (!sounded) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
  }
  return !sounded;
}

template <class Engine>
void RenderPath::renderEffect(Engine& engine, const float* const* inputs, uint32_t inputCount,
                              float* left, float* right, uint32_t outputChannels,
                              uint32_t frames) {
  using namespace render_detail;
  if (outputChannels != 2) return;
  bool sounded = false;
  if (frames > 0 && frames <= kMaxFrames) {
    engine.renderGuard.enterBlock();
    adaptBlockSize(engine, frames);
    sounded = renderVoices(engine, droneLeft.get(), droneRight.get(), frames);
    engine.renderGuard.leaveBlock();
  }
  if (inputCount == 2) {
    copy(left, inputs[0], frames);
    copy(right, inputs[1], frames);
    if (sounded) {
      add(left, droneLeft.get(), frames);
      add(right, droneRight.get(), frames);
    }
  } else if (inputCount == 1) {
    const float* in = inputs[0];
    // Right first: the input may be the left output buffer itself.
    for (uint32_t i = 0; i < frames; ++i) right[i] = in[i] * 0.75f;
    copy(left, right, frames);
    if (sounded) {
      add(left, droneLeft.get(), frames);
      add(right, droneRight.get(), frames);
    }
  }
}
