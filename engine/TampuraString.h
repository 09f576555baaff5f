// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "engine/LatestValue.h"
#include "engine/StringPlayback.h"
#include "engine/Tuning.h"
#include "listeners/TuningListener.h"

class TampuraSoundFile;
struct AudioData;

// One voice of a drone engine: what the user sets per string (switch, level, pitch, sound file),
// the pitch ratio from its own pitch and the engine's tuning, and the playback state the kernel
// renders. The control thread sets it up; the render thread reads the switch, the level and the
// playback state, and plucks it (the tampura scheduler runs on the render thread).
class TampuraString : public TuningListener {
public:
  static constexpr size_t kFileNameCapacity = 512;

  TampuraString() = default;
  ~TampuraString() override = default;

  // Control thread: the engine's effective tuning changed.
  void tuningChanged(float factor) override;

  // What attaching a sound file hands from the loader to the voice: the file, its record as the
  // loader readied it, and what a shruti voice's loop preparation of that load did.
  struct Attachment {
    TampuraSoundFile* file = nullptr;
    AudioData* data = nullptr;
    bool loopable = true;          // the record loops (always for a tampura string)
    int32_t preparedFrom = -1;     // the frames before this load's loop preparation, or -1
  };

  // Loader thread: the file's record, loaded on first use, readied for this kind of voice (a
  // tampura string plays it as it is). Touches no voice.
  static Attachment prepareAttachment(TampuraSoundFile* file);

  // The thread that owns the voice's setup (control, or render in the LV2 port): attaches the
  // prepared file (or none) by storing its region and then its record. True when a sample is
  // available. A sounding string goes on from its position, wrapped into the new length.
  virtual bool attach(const Attachment& attachment);

  // Both steps at once, on the control thread.
  virtual bool setStringFile(TampuraSoundFile* file) { return attach(prepareAttachment(file)); }

  // Control thread: one part of the string's own pitch. The pitch's own listeners hear of a change;
  // the ratio is recomputed either way.
  void setSemitones(int16_t value);
  void setCents(float value);
  void setTenths(int16_t value);

  // After a change of sample rate or block size (control thread at a rate change, render thread at
  // a block-size change; never while the other renders this voice).
  void prepare(float outputRate, uint16_t blockSize);

  // Render thread: the scheduler plucks the string. A sounding string is restarted one block
  // later, after a fade over the block in between. A built-in set's string plays a take of the
  // zone nearest its pitch, drawn by the engine's random numbers (never the one it played last
  // while variation is up), at a level a little up or down.
  void pluck();

  // Render thread, right after this voice's block was rendered into left (and right when
  // `channels` is 2): applies a pending restart by fading the block out.
  void applyPendingRestart(int channels, float* left, float* right, uint32_t frames);

  // How a block treats the voice's switch: played as it is, faded in or out over the block (the
  // switch changed while the voice sounds), or not played (off).
  enum class SwitchFade : uint8_t { None, In, Out, Silent };

  // Render thread, once per block: `ready` says the voice has a sample and sounds. A voice that
  // starts sounding while switched on comes in as it is, or faded in with fadeInAtStart.
  SwitchFade takeSwitch(bool ready);

  // Render thread: fades the block just rendered (after applyPendingRestart) with the fade ramp
  // of a restart (Out), or its mirror (In).
  void applySwitchFade(SwitchFade fade, int channels, float* left, float* right,
                       uint32_t frames) const;

  // Render thread, once per block before the voice's level is taken: true once after a pluck of
  // a built-in set chose its take (the take sounds from this block on).
  bool takeStarted() {
    const bool started = takeStarted_;
    takeStarted_ = false;
    return started;
  }

  const char* fileName() const { return fileName_; }
  float globalFactor() const { return globalFactor_; }

  // Control thread: switches the voice on or off.
  virtual void setSwitch(bool value) { on.set(value); }

  // How much a built-in set's plucks vary, 0 ... 1 (1, the natural amount, as a voice starts):
  // the chance that a pluck takes another take, and the size of its level change and detune; 0
  // plays the zone's first take every time, in tune, at a fixed level. Control sets, render
  // reads.
  LatestValue<float> variation{1.0f};
  // The largest level change of a pluck at full variation: +-this many dB; and its largest
  // detune, +-this many cents (a string never comes back exactly in tune, and a take played
  // again so sounds another pluck).
  static constexpr float kPluckLevelRangeDb = 1.2f;
  static constexpr double kPluckDetuneCents = 2.5;

  LatestValue<bool> on{false};     // control sets, render reads
  // Whether the last block heard the voice: render sets, control reads.
  LatestValue<bool> audible{false};
  LatestValue<float> level{0.5f};  // linear; control sets, render reads
  // The level change of the current pluck (linear); 1.0 for every sample but a set's. Render.
  LatestValue<float> pluckLevel{1.0f};
  Tuning pitch;
  StringPlayback playback;

protected:
  // Starts the voice from its region's begin, or defers the start while it still sounds.
  void start();

  LatestValue<bool> fadeInAtStart{false};  // set with the file; render reads

  // The pitch ratio from the string's pitch and the engine's tuning, after either changed.
  virtual void recomputeRatio();

private:
  // Render thread: the block faded out along the fade ramp, or in along its mirror.
  void fadeBlock(bool in, int channels, float* left, float* right, uint32_t frames) const;

  // Render thread: the index of the take the next pluck of `set` plays, and the pluck drawn at
  // once with its level and detune (so the draws keep their order whatever the host's blocks);
  // and playing it: its region, its zone's step with the detune, and the level.
  struct Pluck {
    int32_t take = -1;
    float level = 1.0f;
    double detune = 1.0;  // a factor of the take's step
  };
  int32_t chooseTake(const AudioData& set) const;
  Pluck choosePluck(const AudioData& set) const;
  void useTake(const AudioData& set, const Pluck& pluck);

  int32_t lastTake_ = -1;  // render thread; -1 before the first pluck of a set
  Pluck pending_;          // render thread: what a deferred restart plays (take -1: none)
  bool takeStarted_ = false;  // render thread: useTake ran since the last takeStarted()

  float globalFactor_ = 1.0f;
  bool heard_ = false;     // render thread: rendered switched on last block
  bool sounding_ = false;  // render thread: ready last block
  char fileName_[kFileNameCapacity] = {};
};
