#include "engine/ShrutiString.h"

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
  if (!TampuraString::attach(attachment) || !attachment.loopable) return false;
  // Looping before the start, so that no render sees a started voice run off its end.
  playback.loopCount.set(kEndlessLoop);
  playback.loopEnabled.set(true);
  start();
  return true;
}
