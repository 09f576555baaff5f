// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/DroneEngine.h"
#include "engine/RoomStage.h"
#include "listeners/NoteLengthListener.h"
#include "params/ParameterInfoRecord.h"
#include "engine/TSP.h"
#include "engine/TampuraString.h"

// The tampura engine: five plucked strings on the shared engine base, with the pluck scheduler
// that plays them in an endless cycle, each string's gap, the speed and the random speed
// variation (fuzz). The handlers run on the control thread; the render path calls
// changeBlockSize and advanceScheduler on the render thread.
class Kelvaro : public DroneEngine<TampuraString>, public NoteLengthListener {
public:
  // versionNumber: see DroneEngine (the host passes 66304, "1.3.0").
  explicit Kelvaro(int32_t versionNumber);

  // The host's description of parameter `index`; false outside the table.
  static bool getParameterInfo(int32_t index, ParameterInfoRecord& record);
  ~Kelvaro() override = default;

  // Also the scheduler's copy of the switch; the start points follow at once.
  void setOn(int32_t stringIndex, bool on) override;

  // Gap after the string, in ms, in the engine and the scheduler; recomputes the start points.
  void setNoteLength(int32_t stringIndex, int32_t milliseconds) override;
  int32_t getNoteLength(int32_t stringIndex) const override;
  // percent; recomputes the start points.
  void setSpeed(int32_t percent) override;
  int32_t getSpeed() const override;
  // amount 0 ... 1 (fuzz = amount x 250 ms). Takes effect at the scheduler's next recompute: a
  // change of gap, switch or speed, a cycle wrap (fuzz above 2 ms), or the next block after it
  // was set to 0.
  void setFuzz(float amount) override;
  float getFuzz() const override;

  // How much the plucks of a built-in set vary, 0 ... 1 (held there; 1 the natural amount, as
  // an engine starts): an extension beside the parameter table, so programs and states leave it
  // alone. Control thread; the next pluck of each string plays it.
  void setPluckVariation(float amount);
  float getPluckVariation() const { return voices[0].variation.get(); }

  // Voices prepared for the scheduler's rate and block size; mix buffers grown to bufferFrames
  // and cleared. Control thread at a rate change, render thread at a block-size change.
  void prepare();

  // Control thread (host adapter): the stream's sample rate changed. Restarts the cycle.
  void changeSampleRate(double rate);

  // Render thread (render path), also usable at initialisation with the host's maximum block:
  // the block size changed. Restarts the cycle at string 1.
  void changeBlockSize(int32_t frames);

  // Render thread, once per block before any voice renders.
  void advanceScheduler() { scheduler.advance(); }

  TSP scheduler{voices};
  // The room the voices of the built-in sets sound in (the render path's bus for them).
  RoomStage room;

private:
  int32_t gaps[kVoiceCount] = {1000, 1000, 1000, 1000, 1000};  // ms
};
