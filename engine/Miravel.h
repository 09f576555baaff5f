// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/DroneEngine.h"
#include "params/ParameterInfoRecord.h"
#include "engine/ReedBellows.h"
#include "engine/ShrutiString.h"

// The shruti-box engine: up to five reed voices that sound without interruption, each looping
// its sample. There is no scheduler: a voice starts as soon as a file is attached to it and is
// heard while it is switched on. Levels, switches, pitches, tunings, quality and sound files
// work as in every drone engine. The built-in reeds are blown by one bellows; a user's file
// plays as it is.
class Miravel : public DroneEngine<ShrutiString> {
public:
  // versionNumber: as for every drone engine (the host adapter passes 66304, "1.3.0").
  explicit Miravel(int32_t versionNumber);

  // The host's description of parameter `index`; false outside the table.
  static bool getParameterInfo(int32_t index, ParameterInfoRecord& record);

  // Gives every voice the engine's sample rate and block size (fade ramps, steps) and grows the
  // mix buffers to bufferFrames. Control thread at a rate change, render thread at a block-size
  // change; never both at once.
  void prepare();

  // Host adapter, control thread: the stream's sample rate changed.
  void changeSampleRate(double rate);

  // Render thread: the host's block size changed.
  void changeBlockSize(int32_t frames);

  // Render thread, once per block: nothing to schedule, the voices loop by themselves.
  void advanceScheduler() {}

  // Render thread, for each voice about to render `frames`: what the bellows does to it over
  // the block, the same for every built-in reed; null for a user's file.
  const BellowsBlock* blow(const ShrutiString& voice, uint32_t frames);

  // Render thread, after the last voice of a block: a block that blew no reed lets the bellows
  // rest.
  void finishBlock();

  LatestValue<float> sampleRate{0.0f};  // Hz, the host's rate; the voices' output rate

private:
  ReedBellows bellows_;  // render thread, once prepared
  BellowsBlock blown_;   // this block's, once a reed asked for it
  bool blownThisBlock_ = false;
};
