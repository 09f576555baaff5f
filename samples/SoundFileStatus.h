// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

// The outcome of one sound-file load. The values travel through a host property, so they stay
// as numbered.
enum class SoundFileStatus : uint32_t {
  Loaded = 0,
  NoName = 1,       // the empty name: the string has no sound file
  NotFound = 2,     // no such file, or no built-in sample of that name
  NotRegular = 3,   // a folder, FIFO, device or socket
  NotReadable = 4,  // permission denied or a read error
  TooLong = 5,      // beyond kMaxSoundFileSamples
  Unsupported = 6,  // an encoding or a kind of file no decoder takes
  Malformed = 7,    // a header or chunk that contradicts itself
  NoMemory = 8,
  Unusable = 9,     // loaded, but the engine cannot play it (a loop shorter than 128 frames)
};

struct SoundFileResult {
  SoundFileStatus status = SoundFileStatus::Loaded;
  std::string reason;  // why, in a few words, when not loaded ("not found", "32-bit float", ...)
  // Set by a reader that found no file of its kind at all behind the name (another container),
  // so that a decoder of another kind may still take it.
  bool otherKind = false;

  bool ok() const { return status == SoundFileStatus::Loaded; }
  static SoundFileResult failed(SoundFileStatus status, std::string reason) {
    return {status, std::move(reason)};
  }
};

// A refusal for the encoding, or of a file of another kind, where a decoder of another kind may
// still succeed. A file of the reader's own kind that contradicts itself stays refused.
inline bool anotherDecoderMayTake(const SoundFileResult& result) {
  return result.status == SoundFileStatus::Unsupported || result.otherKind;
}
