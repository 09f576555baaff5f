#include "host/AudioFileReader.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "host/HostFailure.h"
#include "host/InputFile.h"

namespace dronehost {
namespace {

constexpr size_t kChunkFrames = 4096;  // frames read per libsndfile call

}  // namespace

AudioFileReader::AudioFileReader(std::string path, int renderRate) : path_(std::move(path)) {
  try {
    fd_ = openRegularFile(path_);
  } catch (const HostFailure& e) {
    throw HostFailure(std::string("cannot read ") + e.what());
  }
  SF_INFO info{};
  // The descriptor stays ours, so that it is closed exactly once on every path.
  file_ = sf_open_fd(fd_, SFM_READ, &info, SF_FALSE);
  if (!file_) {
    close(fd_);
    throw HostFailure("cannot read " + path_ + ": " + sf_strerror(nullptr));
  }
  auto reject = [this](const std::string& why) {
    sf_close(file_);
    file_ = nullptr;
    close(fd_);
    throw HostFailure(path_ + ": " + why);
  };
  if (renderRate != 0 && info.samplerate != renderRate)
    reject("sample rate " + std::to_string(info.samplerate) + " Hz, but -r asks for " +
           std::to_string(renderRate) + " Hz (without -r the render follows the input)");
  if (info.channels < 1 || info.channels > 2)
    reject(std::to_string(info.channels) + " channels; an effect takes one or two");
  channels_ = info.channels;
  rate_ = info.samplerate;
  frames_ = info.frames;
  interleaved_.resize(kChunkFrames * static_cast<size_t>(channels_));
}

AudioFileReader::~AudioFileReader() {
  if (file_) sf_close(file_);
  if (fd_ >= 0) close(fd_);
}

size_t AudioFileReader::read(float* const planes[], size_t frames) {
  const auto channels = static_cast<size_t>(channels_);
  size_t done = 0;
  bool atEnd = false;
  while (done < frames && !atEnd) {
    const size_t want = std::min(frames - done, kChunkFrames);
    const sf_count_t got = sf_readf_float(file_, interleaved_.data(), static_cast<sf_count_t>(want));
    const size_t n = got > 0 ? static_cast<size_t>(got) : 0;
    if (n < want && sf_error(file_) != SF_ERR_NO_ERROR)
      throw HostFailure("cannot read " + path_ + ": " + sf_strerror(file_));
    for (size_t c = 0; c < channels; ++c)
      for (size_t i = 0; i < n; ++i) planes[c][done + i] = interleaved_[i * channels + c];
    done += n;
    atEnd = n < want;
  }
  for (size_t c = 0; c < channels; ++c) std::fill(planes[c] + done, planes[c] + frames, 0.0f);
  return done;
}

}  // namespace dronehost
