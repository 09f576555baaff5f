// SPDX-License-Identifier: ISC
// The second decoder of user sound files (FLAC, Ogg Vorbis, Opus and the WAVE and AIFF encodings
// the built-in readers refuse) on arbitrary bytes, through its real path: the input is written
// as a file and decoded as a load decodes it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzWorkDir.h"
#include "samples/AudioData.h"
#include "samples/SPCMIReader.h"
#include "samples/SndfileDecoder.h"
#include "samples/SoundFileLimit.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "decoded record: %s\n", what);
  std::abort();
}

// What any record the decoder hands out holds: planes as laid out, no more frames than the file's
// bytes can stand for, and only held, finite samples.
void checkDecodedRecord(const AudioData& r, size_t fileSize) {
  require(r.loaded, "not marked loaded");
  require(r.channels >= 1 && r.channels <= kMaxSoundFileChannels, "channel count out of range");
  require(r.sampleRate > 0 && r.sampleRate <= kMaxSoundFileRate, "sample rate out of range");
  require(r.frames >= 1 && r.channelStride == r.frames, "frame count or stride wrong");
  require(int64_t{r.frames} * r.channels == r.sampleCount, "sample count is not frames x channels");
  require(static_cast<uint64_t>(r.frames) <= fileSize * SndfileDecoder::kMostFramesPerByte,
          "more frames than the file's bytes hold");
  require(r.data != nullptr && r.firstChannel == r.data.get() && r.left == r.data.get(),
          "channel 0 not at the array");
  require(r.right == (r.channels > 1 ? r.data.get() + r.frames : r.data.get()),
          "channel 1 not one plane after channel 0");
  for (int32_t i = 0; i < r.sampleCount; ++i) {
    require(std::isfinite(r.data[i]) && std::fabs(r.data[i]) <= SPCMIReader::kMaxFloatSample,
            "sample not held");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzWorkDir::get().write("input.snd", data, size);
  if (path.empty()) return 0;
  AudioData record;
  SoundFileResult result;
  if (SndfileDecoder::decode(path, record, result)) checkDecodedRecord(record, size);
  else require(!result.ok() && !result.reason.empty() && record.data == nullptr, "bad refusal");
  return 0;
}
