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

// A failure of what the file holds, where a decoder of another kind may still succeed.
inline bool isFormatFailure(SoundFileStatus status) {
  return status == SoundFileStatus::Unsupported || status == SoundFileStatus::Malformed;
}

struct SoundFileResult {
  SoundFileStatus status = SoundFileStatus::Loaded;
  std::string reason;  // why, in a few words, when not loaded ("not found", "32-bit float", ...)

  bool ok() const { return status == SoundFileStatus::Loaded; }
  static SoundFileResult failed(SoundFileStatus status, std::string reason) {
    return {status, std::move(reason)};
  }
};
