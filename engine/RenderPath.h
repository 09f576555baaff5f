// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

#include "engine/LevelRamp.h"

// One host block of drone: what every front end's render call ends in. It adapts to a changed
// block size, lets the engine's scheduler fire (tampura), renders each sounding voice with the
// playback kernel, fades a voice that was plucked again or switched off or on while it sounds,
// lets the engine's bellows move the level and pitch of a built-in reed (shruti box), scales each
// voice by its level and the general level and sums them. The instrument writes the sum; the
// effect adds it to its input. A level (string or general) that changed since the last block
// moves to its new factor across this one (LevelRamp) instead of stepping; a level that holds
// scales as one factor.
//
// Render thread only. Allocates only when the block size changes (drone and mix buffers, fade
// ramps); takes no lock and reads no file.
//
// Engine is Kelvaro or Miravel: it offers voices, mixLeft/mixRight, generalLevel, renderGuard,
// changeBlockSize(frames) and advanceScheduler(); Miravel also blow(voice, frames) and
// finishBlock() for its bellows.
class RenderPath {
public:
  // The longest block a voice renders in one call.
  static constexpr uint32_t kMaxFrames = 65535;

  // Control thread, at initialisation, before any render: sizes everything for the host's maximum
  // frames per slice and prepares the engine for it.
  template <class Engine>
  void initialize(Engine& engine, uint32_t maxFrames);
  uint32_t blockFrames() const { return frames_; }

  // Writes `frames` floats to both outputs. Returns true when no voice sounded (the output is
  // then silence: the host's output-is-silence flag).
  template <class Engine>
  bool renderInstrument(Engine& engine, float* left, float* right, uint32_t frames);

  // Adds the drone to the input: `inputs` holds inputCount buffers (1: mono input, scaled by
  // 0.75 into both channels; 2: stereo, copied unscaled). Does nothing unless outputChannels is
  // 2; any other input count leaves the output untouched. An input buffer may be the output
  // buffer itself.
  template <class Engine>
  void renderEffect(Engine& engine, const float* const* inputs, uint32_t inputCount, float* left,
                    float* right, uint32_t outputChannels, uint32_t frames);

private:
  void resizeDroneBuffers(uint32_t frames);

  template <class Engine>
  void adaptBlockSize(Engine& engine, uint32_t frames);

  // Renders every sounding voice into left/right (the first one straight, later ones through the
  // engine's mix buffers). True when some voice sounded.
  template <class Engine>
  bool renderVoices(Engine& engine, float* left, float* right, uint32_t frames);

  static constexpr size_t kMaxVoices = 5;

  uint32_t frames_ = 0;
  LevelRamp levels_[kMaxVoices];  // each voice's level x the general level, as applied
  std::unique_ptr<float[]> droneLeft;
  std::unique_ptr<float[]> droneRight;
};

#include "engine/RenderPath.inl"
