// Template definitions of RenderPath; included by RenderPath.h only.
#include <algorithm>
#include <cstring>

#include "engine/BlockState.h"
#include "engine/ReedBellows.h"
#include "engine/TampuraString.h"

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

// x[i] * g * (g0 + (g1 - g0) i / n), written to dst or added to it: a level that moves through
// the block (dst may be x).
inline void scaleGliding(float* dst, const float* x, float g, float g0, float g1, uint32_t n,
                         bool add) {
  const float from = g * g0, slope = g * (g1 - g0) / static_cast<float>(n);
  if (add) {
    for (uint32_t i = 0; i < n; ++i) dst[i] += x[i] * (from + slope * static_cast<float>(i));
  } else {
    for (uint32_t i = 0; i < n; ++i) dst[i] = x[i] * (from + slope * static_cast<float>(i));
  }
}

// The engine's bellows for this voice's block (the shruti box's built-in reeds), or null.
template <class Engine, class Voice>
const BellowsBlock* bellowsFor(Engine& engine, const Voice& voice, uint32_t frames) {
  if constexpr (requires { engine.blow(voice, frames); }) {
    return engine.blow(voice, frames);
  } else {
    return nullptr;
  }
}

template <class Engine>
void finishBlock(Engine& engine) {
  if constexpr (requires { engine.finishBlock(); }) engine.finishBlock();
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
  bool sounded = false;
  for (auto& voice : engine.voices) {
    const auto* sample = voice.playback.sample.get();
    const bool ready = sample != nullptr && sample->loaded && voice.playback.playing.get() != 0;
    // An off voice is skipped, keeping its position; one switched while it sounds fades over
    // the block instead of being cut.
    const TampuraString::SwitchFade fade = voice.takeSwitch(ready);
    if (fade == TampuraString::SwitchFade::Silent) continue;

    const float level = voice.level.get() * general;
    const bool stereoOut = sample->channels == 2;
    const BellowsBlock* blown = bellowsFor(engine, voice, frames);
    voice.playback.bend = blown != nullptr ? blown->pitch : 1.0;
    if (!voice.playback.restart.pending() && fade == TampuraString::SwitchFade::None &&
        blown == nullptr) {
      // The kernel scales the voice, or adds it scaled, as it stores each frame: the same float
      // operations as the passes below, without them.
      const BlockOutput mix{sounded ? BlockMix::Add : BlockMix::Scale, level, true};
      if (voice.playback.renderBlock(stereoOut, left, right, n, mix) != 0) sounded = true;
      continue;
    }

    // A restart or a switch fades what the voice rendered before it is scaled.
    float* l = sounded ? engine.mixLeft.get() : left;
    float* r = sounded ? engine.mixRight.get() : right;
    const int channels = voice.playback.renderBlock(stereoOut, l, r, n);
    if (channels == 0) continue;
    voice.applyPendingRestart(channels, l, r, frames);
    voice.applySwitchFade(fade, channels, l, r, frames);

    if (blown != nullptr) {
      // Right first: a mono voice rendered straight into left is read for both.
      scaleGliding(right, channels == 2 ? r : l, level, blown->gainStart, blown->gainEnd, frames,
                   sounded);
      scaleGliding(left, l, level, blown->gainStart, blown->gainEnd, frames, sounded);
      sounded = true;
    } else if (!sounded) {
      scale(l, level, frames);
      if (channels == 2) scale(r, level, frames);
      else copy(r, l, frames);
      sounded = true;
    } else {
      multiplyAdd(left, l, level, frames);
      multiplyAdd(right, channels == 2 ? r : l, level, frames);
    }
  }
  finishBlock(engine);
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
