// SPDX-License-Identifier: ISC
// Template definitions of RenderPath; included by RenderPath.h only.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/BlockState.h"
#include "engine/LevelRamp.h"
#include "engine/ReedBellows.h"
#include "engine/TampuraString.h"

namespace render_detail {

// A voice's level at frame i of the block: one factor, or a point on its ramp.
inline float gainAt(float g, uint32_t) { return g; }
inline float gainAt(const LevelRamp& g, uint32_t i) { return g.gain(i); }

template <class Level>
void scale(float* x, const Level& g, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) x[i] *= gainAt(g, i);
}

template <class Level>
void multiplyAdd(float* dst, const float* src, const Level& g, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) dst[i] += src[i] * gainAt(g, i);
}

inline void add(float* dst, const float* src, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) dst[i] += src[i];
}

inline void copy(float* dst, const float* src, uint32_t n) {
  if (dst != src) std::memmove(dst, src, n * sizeof(float));
}

// The voice's level, as one factor or along its ramp: the first voice in place (a mono one then
// copied to the right), a later one added to the destination.
template <class Level>
void applyLevel(bool first, int channels, float* l, float* r, float* left, float* right,
                const Level& level, uint32_t frames) {
  if (first) {
    scale(l, level, frames);
    if (channels == 2) scale(r, level, frames);
    else copy(r, l, frames);
  } else {
    multiplyAdd(left, l, level, frames);
    multiplyAdd(right, channels == 2 ? r : l, level, frames);
  }
}

// Frames a level change takes at the least: about 3 ms, so that even a short block spreads it.
inline uint32_t minimumRampFrames(float outputRate) {
  return outputRate > 0.0f && outputRate < 1.0e7f ? static_cast<uint32_t>(outputRate * 0.003f)
                                                  : 0u;
}

// x[i] * g(i) * (g0 + (g1 - g0) i / n), written to dst or added to it: the bellows' level moving
// through the block, along the voice's own level (dst may be x).
template <class Level>
void scaleGliding(float* dst, const float* x, const Level& g, float g0, float g1, uint32_t n,
                  bool add) {
  const float slope = (g1 - g0) / static_cast<float>(n);
  for (uint32_t i = 0; i < n; ++i) {
    const float y = x[i] * gainAt(g, i) * (g0 + slope * static_cast<float>(i));
    dst[i] = add ? dst[i] + y : y;
  }
}

// The bellows' level along the voice's level, as one factor or along its ramp. Right first: a
// mono voice rendered straight into left is read for both.
template <class Level>
void applyBlownLevel(bool first, int channels, float* l, float* r, float* left, float* right,
                     const Level& level, const BellowsBlock& blown, uint32_t frames) {
  scaleGliding(right, channels == 2 ? r : l, level, blown.gainStart, blown.gainEnd, frames, !first);
  scaleGliding(left, l, level, blown.gainStart, blown.gainEnd, frames, !first);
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
  static_assert(std::extent_v<decltype(engine.voices)> <= kMaxVoices);
  const auto n = static_cast<uint16_t>(frames);
  engine.advanceScheduler();
  const float general = engine.generalLevel.get();
  const uint32_t minRamp = minimumRampFrames(engine.voices[0].playback.outputRate.get());
  // The voices of a built-in set go to the room's bus (an engine with a room), the others
  // straight to the output: each target has its own first voice, which it takes unmixed.
  constexpr bool kRoom = requires { engine.room; };
  bool sounded = false, roomFed = false;
  LevelRamp* ramp = levels_;
  for (auto& voice : engine.voices) {
    LevelRamp& level = *ramp++;
    const auto* sample = voice.playback.sample.get();
    const bool ready = sample != nullptr && sample->loaded && voice.playback.playing.get() != 0;
    // An off voice is skipped, keeping its position; one switched while it sounds fades over
    // the block instead of being cut.
    const TampuraString::SwitchFade fade = voice.takeSwitch(ready);
    if (fade == TampuraString::SwitchFade::Silent) {
      level.silence();
      continue;
    }
    // A set's pluck carries its own level change; 1.0 for any other sample, the same bits. A new
    // take starts at its level at once, not ramped from the last one's.
    const float target = voice.level.get() * voice.pluckLevel.get() * general;
    if (voice.takeStarted()) level.silence();
    level.aim(target, frames, minRamp);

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
    const BellowsBlock* blown = bellowsFor(engine, voice, frames);
    voice.playback.bend = blown != nullptr ? blown->pitch : 1.0;
    if (!voice.playback.restart.pending() && fade == TampuraString::SwitchFade::None &&
        blown == nullptr && !level.moving()) {
      // The kernel scales the voice, or adds it scaled, as it stores each frame: the same float
      // operations as the passes below, without them.
      const BlockOutput mix{*into ? BlockMix::Add : BlockMix::Scale, target, true};
      if (voice.playback.renderBlock(stereoOut, outLeft, outRight, n, mix) != 0) *into = true;
      continue;
    }

    // A restart or a switch fades what the voice rendered before it is scaled; a level on its
    // ramp, or blown by the bellows, scales frame by frame.
    float* l = *into ? engine.mixLeft.get() : outLeft;
    float* r = *into ? engine.mixRight.get() : outRight;
    const int channels = voice.playback.renderBlock(stereoOut, l, r, n);
    if (channels == 0) continue;
    voice.applyPendingRestart(channels, l, r, frames);
    voice.applySwitchFade(fade, channels, l, r, frames);
    if (blown != nullptr && level.moving())
      applyBlownLevel(!*into, channels, l, r, outLeft, outRight, level, *blown, frames);
    else if (blown != nullptr)
      applyBlownLevel(!*into, channels, l, r, outLeft, outRight, target, *blown, frames);
    else if (level.moving())
      applyLevel(!*into, channels, l, r, outLeft, outRight, level, frames);
    else
      applyLevel(!*into, channels, l, r, outLeft, outRight, target, frames);
    level.advance(frames);
    *into = true;
  }
  if constexpr (kRoom) {
    if (engine.room.process(roomFed, left, right, frames, sounded)) sounded = true;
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
