// SPDX-License-Identifier: ISC
#include "host/AudioFileWriter.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "host/HostFailure.h"
#include "host/OutputFormat.h"
#include "host/WaveHeader.h"

namespace dronehost {
namespace {

// Frames gathered before they are converted, and bytes before they are written: a few large
// writes instead of one per render block.
constexpr size_t kChunkFrames = 1 << 16;
constexpr size_t kWriteBytes = size_t{1} << 20;

// A WAVE file counts its bytes in 32 bits; this leaves room for the header chunks.
constexpr int64_t kWaveDataLimit = 0xFFFFFFFFLL - (1 << 20);

int libsndfileFormat(Container container, SampleFormat format) {
  const int subtype = format == SampleFormat::Float32 ? SF_FORMAT_FLOAT
                      : format == SampleFormat::Pcm24 ? SF_FORMAT_PCM_24
                                                      : SF_FORMAT_PCM_16;
  switch (container) {
    case Container::Flac: return SF_FORMAT_FLAC | subtype;
    case Container::Aiff: return SF_FORMAT_AIFF | subtype;
    case Container::Ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case Container::Wave: break;
  }
  return 0;
}

// `path`, once a render of `frames` is known to fit in one file of `container`: refused before
// anything is written, rather than written with sizes that wrap around.
std::string fitting(std::string path, Container container, SampleFormat format, int64_t frames) {
  if (frames > maxFrames(container, format)) failOutput(path, tooLongFor(container));
  return path;
}

}  // namespace

AudioFileWriter::AudioFileWriter(std::string path, int sampleRate, SampleFormat format,
                                 int64_t plannedFrames, Container container)
    : output_(fitting(std::move(path), container, format, plannedFrames)),
      container_(container),
      format_(format),
      sampleRate_(sampleRate),
      interleaved_(2 * kChunkFrames) {
  if (container_ == Container::Wave) {
    // Plain WAVE, which every program reads, unless the render will not fit in one.
    rf64_ = plannedFrames > kWaveDataLimit / waveFrameBytes(format_);
    encoder_ = std::make_unique<SampleEncoder>(sampleRate_, format_);
    output_.write(waveHeader(sampleRate_, format_, plannedFrames, rf64_));
    return;
  }
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = libsndfileFormat(container_, format_);
  // The descriptor stays the output's, so that it is closed exactly once on every path.
  file_ = sf_open_fd(output_.descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!file_) output_.fail(sf_strerror(nullptr));
  // The float peak chunk costs a scan of every sample and tells a player nothing it needs.
  sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  if (format_ != SampleFormat::Float32) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter() { closeSoundFile(); }

void AudioFileWriter::write(const float* left, const float* right, size_t frames) {
  if (closed_) output_.fail("the file is already closed");
  // More than planned: past its limit a header would wrap around and the file read back short.
  const int64_t total = framesWritten_ + static_cast<int64_t>(frames);
  if (encoder_ && !rf64_ && total * waveFrameBytes(format_) > kWaveDataLimit) {
    output_.fail("longer than a WAVE file can hold");
  }
  if (total > maxFrames(container_, format_)) output_.fail(tooLongFor(container_));
  framesWritten_ = total;
  while (frames > 0) {
    const size_t n = std::min(frames, kChunkFrames - pendingFrames_);
    float* to = interleaved_.data() + 2 * pendingFrames_;
    for (size_t i = 0; i < n; ++i) {
      to[2 * i] = left[i];
      to[2 * i + 1] = right[i];
    }
    pendingFrames_ += n;
    if (pendingFrames_ == kChunkFrames) flushFrames();
    left += n;
    right += n;
    frames -= n;
  }
}

void AudioFileWriter::flushFrames() {
  if (pendingFrames_ == 0) return;
  const auto count = static_cast<sf_count_t>(pendingFrames_);
  pendingFrames_ = 0;
  if (encoder_) {
    encoder_->encode(interleaved_.data(), static_cast<size_t>(count));
    flushBytes(kWriteBytes);
  } else if (sf_writef_float(file_, interleaved_.data(), count) != count) {
    output_.fail(sf_strerror(file_));
  }
}

void AudioFileWriter::flushBytes(size_t atLeast) {
  std::string& bytes = encoder_->bytes();
  if (bytes.empty() || bytes.size() < atLeast) return;
  output_.write(bytes);
  bytes.clear();
}

void AudioFileWriter::commit() {
  if (closed_) output_.fail("the file is already closed");
  flushFrames();
  if (encoder_) {
    flushBytes(0);
    // The header said what was planned; a file that can seek back says what came.
    if (output_.seekable()) {
      const std::string header = waveHeader(sampleRate_, format_, framesWritten_, rf64_);
      if (pwrite(output_.descriptor(), header.data(), header.size(), 0) !=
          static_cast<ssize_t>(header.size())) {
        output_.fail(std::strerror(errno));
      }
    }
  } else {
    const int status = sf_close(file_);
    file_ = nullptr;
    if (status != 0) output_.fail(sf_error_number(status));
  }
  closed_ = true;
  output_.commit();
}

void AudioFileWriter::closeSoundFile() {
  if (file_) sf_close(file_);
  file_ = nullptr;
}

}  // namespace dronehost
