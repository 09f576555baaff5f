// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

#include "samples/SoundFileStatus.h"

struct AudioData;

// The decoder of every other common sound file (WAVE of 8- or 32-bit integer or float samples or
// WAVE_FORMAT_EXTENSIBLE, 32-bit or float AIFF, FLAC, Ogg Vorbis, Opus, ...), used only for a
// user file the built-in readers refuse. It fills the same record as they do: one plane per
// channel of the file, channels 0 and 1 decoded, samples as 32-bit floats of nominal range -1 to
// +1, a non-finite or denormal sample as silence and a huge one held at the SPCMI bound.
// Loader thread; loads may overlap.
class SndfileDecoder {
public:
  // Decodes `path` into `out` (whose name and path the caller set). False with the reason in
  // `result` when the file cannot be opened, is not a regular file, holds no encoding the
  // library knows, has a rate or channel count no record plays, decodes to no frame, declares
  // more frames than its bytes can hold or than it decodes to, is longer than
  // kMaxSoundFileSamples or memory runs out; `out` is then cleared. A stream of unknown length
  // is decoded to its end. What the load allocates follows the frames that truly decode.
  static bool decode(const std::string& path, AudioData& out, SoundFileResult& result);

  // The most frames one byte of any encoding the library decodes can stand for: a FLAC frame of
  // constant subframes codes 65,536 frames in about 10 bytes, more than a silent Opus packet
  // (up to 5,760 frames for its lacing byte) or Vorbis packet (4,096 frames for two bytes). A
  // header that declares more frames than the file's bytes can hold at this ratio lies.
  static constexpr uint64_t kMostFramesPerByte = 8192;

  // The encodings a user file may have, for the reason of a refusal.
  static const char* supportedEncodings();
};
