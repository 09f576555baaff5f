// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <limits>

#include "engine/TampuraString.h"

// A reed voice of the shruti engine: it loops its sample endlessly. A user's sound file is first
// made into a seamless loop by crossfading its tail into its head; built-in samples ("::" names)
// loop as they are. Attaching a file starts the voice (or restarts it after a one-block fade).
class ShrutiString : public TampuraString {
public:
  // Passes of the loop: in effect endless.
  static constexpr int32_t kEndlessLoop = std::numeric_limits<int32_t>::max();

  // Loader thread: a user file's record is prepared as a loop once, on the freshly loaded record,
  // before any voice can read it.
  static Attachment prepareAttachment(TampuraSoundFile* file);

  // True when the voice was started. A file too short to loop is attached all the same, not
  // looping and not started, and false is returned.
  bool attach(const Attachment& attachment) override;

  bool setStringFile(TampuraSoundFile* file) override { return attach(prepareAttachment(file)); }

  // The zone of the voice's built-in set nearest its pitch (the named recording when the set has
  // no others): the record the voice plays. Null without a sample.
  const AudioData* chosenZone() const { return playback.sample.get(); }

  // Also moves a voice switched on to the zone nearest its pitch, when a retune while it sounded
  // left it in another.
  void setSwitch(bool value) override;

  // True while the voice plays a built-in sample: the engine's bellows blows it, and a start
  // fades in. Set by attach, read by the render thread.
  LatestValue<bool> blownByBellows{false};

protected:
  // Also moves the voice to the zone nearest its new pitch, unless the voice is being heard: a
  // sounding reed keeps its recording, retuned, as another one put in its place would click.
  void recomputeRatio() override;

private:
  // The thread that owns the voice's setup: publishes the set's record nearest the voice's pitch.
  void chooseZone();

  const AudioData* set_ = nullptr;  // the attached record and its zones; setup thread
  bool zoneStale_ = false;          // retuned while heard: the zone waits; setup thread
};
