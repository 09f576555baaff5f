// SPDX-License-Identifier: ISC
#include "host/AudioFileReader.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "host/HostFailure.h"
#include "host/HostOptions.h"
#include "host/InputFile.h"
#include "samples/SPCMIReader.h"
#include "samples/VorbisHeaderCheck.h"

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
  try {
    open(renderRate);
  } catch (const HostFailure&) {
    close(fd_);
    throw;
  }
}

AudioFileReader::~AudioFileReader() {
  closeDecoder();
  if (fd_ >= 0) close(fd_);
}

void AudioFileReader::open(int renderRate) {
  // The decoding library loses memory on a Vorbis stream whose headers it cannot read: such a
  // stream is refused before it sees it, as a sound file is.
  if (checkVorbisHeaders(fd_) == VorbisHeaders::Broken)
    throw HostFailure("cannot read " + path_ +
                      ": malformed Ogg Vorbis file (its headers are cut short or damaged)");
  SF_INFO info{};
  // The descriptor stays ours, so that it is closed exactly once on every path.
  file_ = sf_open_fd(fd_, SFM_READ, &info, SF_FALSE);
  if (!file_) throw HostFailure("cannot read " + path_ + ": " + sf_strerror(nullptr));
  ended_ = false;
  auto reject = [this](const std::string& why) {
    closeDecoder();
    throw HostFailure(path_ + ": " + why);
  };
  // The render runs at the input's rate, so it must be one a render can run at.
  if (info.samplerate < HostOptions::kMinRate || info.samplerate > HostOptions::kMaxRate)
    reject("sample rate " + std::to_string(info.samplerate) + " Hz; a render runs at " +
           std::to_string(HostOptions::kMinRate) + " to " +
           std::to_string(HostOptions::kMaxRate) + " Hz");
  if (renderRate != 0 && info.samplerate != renderRate)
    reject("sample rate " + std::to_string(info.samplerate) + " Hz, but -r asks for " +
           std::to_string(renderRate) + " Hz (without -r the render follows the input)");
  if (info.channels < 1 || info.channels > 2)
    reject(std::to_string(info.channels) + " channels; an effect takes one or two");
  if (channels_ != 0 && info.channels != channels_) reject("changed while it was read");
  channels_ = info.channels;
  rate_ = info.samplerate;
  interleaved_.resize(kChunkFrames * static_cast<size_t>(channels_));
}

void AudioFileReader::closeDecoder() {
  if (file_) sf_close(file_);
  file_ = nullptr;
}

size_t AudioFileReader::decode(size_t frames) {
  if (ended_ || !file_) return 0;
  const size_t want = std::min(frames, kChunkFrames);
  const sf_count_t got = sf_readf_float(file_, interleaved_.data(), static_cast<sf_count_t>(want));
  const size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  // A short chunk ends the input, whether the data ended or a fault in it stopped the decoder
  // (a FLAC written to a pipe ends in bytes the decoder loses its sync on).
  ended_ = n < want;
  return n;
}

int64_t AudioFileReader::countFrames(int64_t limit) {
  int64_t counted = 0;
  while (counted < limit) {
    const size_t n = decode(static_cast<size_t>(std::min<int64_t>(limit - counted, kChunkFrames)));
    if (n == 0) break;
    counted += static_cast<int64_t>(n);
  }
  if (counted == 0) {
    if (sf_error(file_) != SF_ERR_NO_ERROR)
      throw HostFailure("cannot read " + path_ + ": " + sf_strerror(file_));
    throw HostFailure(path_ + ": holds no frames");
  }
  rewind();
  return counted;
}

void AudioFileReader::rewind() {
  // Opened afresh rather than sought back, so the render decodes exactly what was counted.
  closeDecoder();
  if (lseek(fd_, 0, SEEK_SET) != 0)
    throw HostFailure("cannot read " + path_ + ": " + std::strerror(errno));
  open(rate_);
}

size_t AudioFileReader::read(float* const planes[], size_t frames) {
  const auto channels = static_cast<size_t>(channels_);
  size_t done = 0;
  while (done < frames) {
    const size_t n = decode(frames - done);
    if (n == 0) break;
    for (size_t c = 0; c < channels; ++c)
      for (size_t i = 0; i < n; ++i)
        planes[c][done + i] = SPCMIReader::heldFloatSample(interleaved_[i * channels + c]);
    done += n;
  }
  for (size_t c = 0; c < channels; ++c) std::fill(planes[c] + done, planes[c] + frames, 0.0f);
  return done;
}

}  // namespace dronehost
