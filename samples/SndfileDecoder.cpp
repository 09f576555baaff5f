#include "samples/SndfileDecoder.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>

#include "samples/AudioData.h"
#include "samples/SPCMIReader.h"
#include "samples/SoundFileLimit.h"
#include "samples/SoundFileOpening.h"

namespace {

constexpr sf_count_t kChunkFrames = 16384;

// As the SPCMI reader takes float samples, so no file can put a non-number or a blast on the
// host's output.
inline float heldSample(float value) { return SPCMIReader::heldFloatSample(value); }

struct DescriptorCloser {
  void operator()(const int* fd) const { ::close(*fd); }
};

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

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
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(
      sf_open_fd(opened.descriptor, SFM_READ, &info, /*close_desc=*/SF_FALSE));
  if (!file) return fail(SoundFileStatus::Unsupported, sf_strerror(nullptr));
  if (info.channels <= 0 || info.frames < 0 || !(info.samplerate > 0)) {
    return fail(SoundFileStatus::Malformed, "malformed sound file (no channels or no rate)");
  }
  const auto frames = static_cast<uint64_t>(info.frames);
  const auto channels = static_cast<uint64_t>(info.channels);
  std::string tooLong = soundFileLengthFailure(frames, channels);
  if (!tooLong.empty()) return fail(SoundFileStatus::TooLong, std::move(tooLong));

  out.sampleRate = static_cast<float>(info.samplerate);
  if (!out.allocate(info.channels, static_cast<int32_t>(frames))) {
    return fail(SoundFileStatus::NoMemory, "out of memory");
  }
  const std::unique_ptr<float[]> chunk(
      new (std::nothrow) float[static_cast<size_t>(kChunkFrames) * channels]);
  if (!chunk) return fail(SoundFileStatus::NoMemory, "out of memory");

  // Frames the file does not deliver (a header that promised more) stay silent.
  sf_count_t done = 0;
  while (done < info.frames) {
    const sf_count_t want = std::min(kChunkFrames, info.frames - done);
    const sf_count_t got = sf_readf_float(file.get(), chunk.get(), want);
    if (got <= 0) break;
    const float* frame = chunk.get();
    for (sf_count_t i = 0; i < got; ++i, frame += info.channels) {
      out.left[done + i] = heldSample(frame[0]);
      if (info.channels > 1) out.right[done + i] = heldSample(frame[1]);
    }
    done += got;
  }
  out.loaded = true;
  result = SoundFileResult{};
  return true;
}
