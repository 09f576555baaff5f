// SPDX-License-Identifier: ISC
#include "samples/SndfileDecoder.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "samples/AudioData.h"
#include "samples/GrowingPlanes.h"
#include "samples/SPCMIReader.h"
#include "samples/SoundFileLimit.h"
#include "samples/SoundFileOpening.h"
#include "samples/VorbisHeaderCheck.h"

namespace {

// Samples read from the library at a time, whatever the channel count: a file of many channels
// reads fewer frames per call rather than taking a larger buffer.
constexpr uint64_t kChunkSamples = 32768;

// As the SPCMI reader takes float samples, so no file can put a non-number or a blast on the
// host's output.
inline float heldSample(float value) { return SPCMIReader::heldFloatSample(value); }

struct DescriptorCloser {
  void operator()(const int* fd) const { ::close(*fd); }
};

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

std::string framesMismatch(uint64_t declared, uint64_t decoded) {
  return "malformed sound file (the header declares " + std::to_string(declared) +
         " frames, the data holds " + std::to_string(decoded) + ")";
}

}  // namespace

const char* SndfileDecoder::supportedEncodings() {
  return "WAVE, AIFF and AIFC of 8-, 16-, 24- or 32-bit integer or 32- or 64-bit float samples "
         "(WAVE_FORMAT_EXTENSIBLE too), FLAC, Ogg Vorbis and Opus";
}

bool SndfileDecoder::decode(const std::string& path, AudioData& out, SoundFileResult& result) {
  const auto fail = [&](SoundFileStatus status, std::string reason) {
    out.clear();
    result = SoundFileResult::failed(status, std::move(reason));
    return false;
  };
  OpenedSoundFile opened = openSoundFile(path.c_str());
  if (opened.descriptor < 0) return fail(opened.result.status, std::move(opened.result.reason));

  // The descriptor stays ours, closed last whatever the library did with it.
  const std::unique_ptr<int, DescriptorCloser> descriptor(&opened.descriptor);
  if (checkVorbisHeaders(opened.descriptor) == VorbisHeaders::Broken) {
    return fail(SoundFileStatus::Malformed,
                "malformed Ogg Vorbis file (its headers are cut short or damaged)");
  }
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(
      sf_open_fd(opened.descriptor, SFM_READ, &info, /*close_desc=*/SF_FALSE));
  if (!file) return fail(SoundFileStatus::Unsupported, sf_strerror(nullptr));
  std::string shape = soundFileShapeFailure(info.samplerate, info.channels);
  if (!shape.empty()) return fail(SoundFileStatus::Malformed, std::move(shape));
  if (info.frames < 0) return fail(SoundFileStatus::Malformed, "malformed sound file");
  const auto channels = static_cast<uint64_t>(info.channels);

  // A stream written where it could not seek back (a pipe) leaves its length unknown; it is
  // decoded to its end, within the limit.
  const bool lengthKnown = info.frames != SF_COUNT_MAX;
  const auto declared = static_cast<uint64_t>(info.frames);
  const uint64_t mostFrames = kMaxSoundFileSamples / channels;
  if (lengthKnown) {
    if (declared == 0) return fail(SoundFileStatus::Malformed, kNoFramesReason);
    std::string tooLong = soundFileLengthFailure(declared, channels);
    if (!tooLong.empty()) return fail(SoundFileStatus::TooLong, std::move(tooLong));
    const uint64_t fileCanHold = opened.size <= UINT64_MAX / kMostFramesPerByte
                                     ? opened.size * kMostFramesPerByte
                                     : UINT64_MAX;
    if (declared > fileCanHold) {
      return fail(SoundFileStatus::Malformed,
                  "malformed sound file (the header declares " + std::to_string(declared) +
                      " frames; " + std::to_string(opened.size) + " bytes hold at most " +
                      std::to_string(fileCanHold) + ")");
    }
  }
  const uint64_t bound = lengthKnown ? declared : mostFrames;

  const uint64_t chunkFrames = std::max<uint64_t>(1, kChunkSamples / channels);
  const std::unique_ptr<float[]> chunk(
      new (std::nothrow) float[static_cast<size_t>(chunkFrames * channels)]);
  if (!chunk) return fail(SoundFileStatus::NoMemory, "out of memory");

  // Channels 0 and 1 grow as frames truly decode: memory follows the data, not the header.
  GrowingPlanes planes(info.channels > 1 ? 2 : 1);
  uint64_t done = 0;
  while (done < bound) {
    const auto want = static_cast<sf_count_t>(std::min(chunkFrames, bound - done));
    const sf_count_t got = sf_readf_float(file.get(), chunk.get(), want);
    if (got <= 0) break;
    const auto count = static_cast<uint64_t>(got);
    if (!planes.reserve(done + count, bound)) {
      return fail(SoundFileStatus::NoMemory, "out of memory");
    }
    float* left = planes.plane(0) + done;
    float* right = planes.plane(planes.count() - 1) + done;
    const float* frame = chunk.get();
    for (uint64_t i = 0; i < count; ++i, frame += info.channels) {
      left[i] = heldSample(frame[0]);
      if (info.channels > 1) right[i] = heldSample(frame[1]);
    }
    done += count;
  }
  if (!lengthKnown && done == bound && sf_readf_float(file.get(), chunk.get(), 1) > 0) {
    return fail(SoundFileStatus::TooLong, soundFileLengthFailure(done + 1, channels));
  }
  if (done == 0) return fail(SoundFileStatus::Malformed, kNoFramesReason);
  if (lengthKnown && done != declared) {
    return fail(SoundFileStatus::Malformed, framesMismatch(declared, done));
  }

  out.sampleRate = static_cast<float>(info.samplerate);
  // Zeroed only where no plane is copied in: the planes of a third and further channel.
  if (!out.allocate(info.channels, static_cast<int32_t>(done), /*zeroed=*/info.channels > 2)) {
    return fail(SoundFileStatus::NoMemory, "out of memory");
  }
  for (int c = 0; c < planes.count(); ++c) {
    std::memcpy(out.data.get() + static_cast<size_t>(c) * done, planes.plane(c),
                static_cast<size_t>(done) * sizeof(float));
  }
  out.loaded = true;
  result = SoundFileResult{};
  return true;
}
