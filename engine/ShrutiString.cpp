// SPDX-License-Identifier: ISC
#include "engine/ShrutiString.h"

#include <cmath>

#include "engine/LoopPreparation.h"
#include "samples/TampuraSoundFile.h"

namespace {

// Samples shipped in the bundle are already seamless loops.
bool isBuiltIn(const TampuraSoundFile& file) { return file.name.starts_with("::"); }

}  // namespace

ShrutiString::Attachment ShrutiString::prepareAttachment(TampuraSoundFile* file) {
  Attachment attachment = TampuraString::prepareAttachment(file);
  AudioData* data = attachment.data;
  if (file != nullptr && !isBuiltIn(*file) && data != nullptr && data->loaded &&
      !data->loopPrepared) {
    // The record is shared by every voice that uses the file. The first attach prepares it
    // before any voice can read it; a record a voice reads is prepared already or too short to
    // be, and a refused preparation writes nothing.
    const int32_t readFrames = data->frames;
    attachment.loopable = LoopPreparation::apply(*data);
    data->loopPrepared = attachment.loopable;
    if (attachment.loopable) attachment.preparedFrom = readFrames;
  }
  return attachment;
}

bool ShrutiString::attach(const Attachment& attachment) {
  // A sounding voice goes on in the new file where its position lands in the file as read, and
  // only then in the shorter loop: its position wraps by the read length first, as if the file
  // had been attached before its preparation.
  if (attachment.preparedFrom >= 0 && playback.playing.get() != 0) {
    playback.setEnd(attachment.preparedFrom);
  }
  const bool builtIn = attachment.file != nullptr && isBuiltIn(*attachment.file);
  blownByBellows.set(builtIn);
  fadeInAtStart.set(builtIn);
  set_ = nullptr;
  if (!TampuraString::attach(attachment) || !attachment.loopable) return false;
  set_ = attachment.data;
  chooseZone();
  // Looping before the start, so that no render sees a started voice run off its end.
  playback.loopCount.set(kEndlessLoop);
  playback.loopEnabled.set(true);
  start();
  return true;
}

void ShrutiString::recomputeRatio() {
  TampuraString::recomputeRatio();
  if (audible.get()) {
    zoneStale_ = set_ != nullptr && !set_->zones.empty();
  } else {
    chooseZone();
  }
}

void ShrutiString::setSwitch(bool value) {
  if (value && zoneStale_ && !audible.get()) chooseZone();
  TampuraString::setSwitch(value);
}

void ShrutiString::chooseZone() {
  zoneStale_ = false;
  const AudioData* set = set_;
  if (set == nullptr || set->zones.empty()) return;
  // In semitones from the named recording: the voice's pitch, and each zone's from its rate.
  const double wanted = 12.0 * std::log2(playback.ratio.get());
  const AudioData* chosen = set;
  double nearest = std::abs(wanted);
  for (const auto& zone : set->zones) {
    const double away = std::abs(wanted - 12.0 * std::log2(set->sampleRate / zone->sampleRate));
    if (away < nearest) {
      nearest = away;
      chosen = zone.get();
    }
  }
  if (chosen == playback.sample.get()) return;
  // The region fits both records while the render may still read the old one (as attach).
  if (chosen->frames < playback.end()) playback.setEnd(chosen->frames);
  playback.sample.publish(chosen);
  playback.setEnd(chosen->frames);
}
