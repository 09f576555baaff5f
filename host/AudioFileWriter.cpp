#include "AudioFileWriter.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "HostFailure.h"

namespace dronehost {
namespace {

constexpr size_t kChunkFrames = 4096;  // frames interleaved per libsndfile call

// A WAVE file counts its bytes in 32 bits; this leaves room for the header chunks.
constexpr int64_t kWaveDataLimit = 0xFFFFFFFFLL - (1 << 20);

int bytesPerFrame(SampleFormat format) {
  switch (format) {
    case SampleFormat::Float32: return 2 * 4;
    case SampleFormat::Pcm24: return 2 * 3;
    case SampleFormat::Pcm16: return 2 * 2;
  }
  return 0;
}

int subtype(SampleFormat format) {
  switch (format) {
    case SampleFormat::Float32: return SF_FORMAT_FLOAT;
    case SampleFormat::Pcm24: return SF_FORMAT_PCM_24;
    case SampleFormat::Pcm16: return SF_FORMAT_PCM_16;
  }
  return 0;
}

// The mode a newly created file gets under the process's umask (mkstemp makes it 0600).
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AudioFileWriter::AudioFileWriter(std::string path, int sampleRate, SampleFormat format,
                                 int64_t plannedFrames)
    : path_(std::move(path)), interleaved_(2 * kChunkFrames), bytesPerFrame_(bytesPerFrame(format)) {
  namespace fs = std::filesystem;
  const fs::path target(path_);
  std::error_code ec;
  if (fs::is_directory(target, ec)) fail("is a folder");
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  temporaryPath_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

  fd_ = mkstemp(temporaryPath_.data());
  if (fd_ < 0) {
    const int error = errno;
    temporaryPath_.clear();
    fail(std::strerror(error));
  }
  fchmod(fd_, newFileMode());

  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  // Plain WAVE, which every program reads, unless the render will not fit in one.
  rf64_ = plannedFrames > kWaveDataLimit / bytesPerFrame_;
  info.format = (rf64_ ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | subtype(format);
  // The descriptor stays ours, so that it is closed exactly once on every path.
  file_ = sf_open_fd(fd_, SFM_WRITE, &info, SF_FALSE);
  if (!file_) {
    const std::string why = sf_strerror(nullptr);
    close();
    std::remove(temporaryPath_.c_str());
    fail(why);
  }
  if (format != SampleFormat::Float32) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter() {
  close();
  if (!committed_ && !temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

void AudioFileWriter::write(const float* left, const float* right, size_t frames) {
  if (!file_) fail("the file is already closed");
  // Past the limit a WAVE header would wrap around and the file would read back short.
  const auto bytes = static_cast<int64_t>(frames) * bytesPerFrame_;
  if (!rf64_ && dataBytes_ + bytes > kWaveDataLimit) fail("longer than a WAVE file can hold");
  dataBytes_ += bytes;
  while (frames > 0) {
    const size_t n = std::min(frames, kChunkFrames);
    for (size_t i = 0; i < n; ++i) {
      interleaved_[2 * i] = left[i];
      interleaved_[2 * i + 1] = right[i];
    }
    const auto count = static_cast<sf_count_t>(n);
    if (sf_writef_float(file_, interleaved_.data(), count) != count) fail(sf_strerror(file_));
    left += n;
    right += n;
    frames -= n;
  }
}

void AudioFileWriter::commit() {
  if (!file_) fail("the file is already closed");
  const int status = sf_close(file_);
  file_ = nullptr;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (status != 0) fail(sf_error_number(status));
  if (closed != 0) fail(std::strerror(errno));
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) fail(std::strerror(errno));
  committed_ = true;
}

void AudioFileWriter::close() {
  if (file_) sf_close(file_);
  file_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void AudioFileWriter::fail(const std::string& what) const {
  throw HostFailure("cannot write " + path_ + ": " + what);
}

}  // namespace dronehost
