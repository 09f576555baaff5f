#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HostOptions.h"

namespace dronehost {

// Writes two-channel audio as a WAVE file (RF64 when the planned frames would not fit in
// one): to a temporary file in the output's folder, renamed over the output by commit(). A writer destroyed without a successful commit removes its
// temporary file, so a failed render leaves nothing behind. Failures throw HostFailure naming
// the output.
class AudioFileWriter {
public:
  AudioFileWriter(std::string path, int sampleRate, SampleFormat format, int64_t plannedFrames);
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Appends `frames` frames of the two planar channels.
  void write(const float* left, const float* right, size_t frames);
  // Completes the file and puts it in place of the output.
  void commit();

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporaryPath_; }

private:
  [[noreturn]] void fail(const std::string& what) const;
  void close();

  std::string path_;
  std::string temporaryPath_;
  int fd_ = -1;  // of the temporary file
  SNDFILE* file_ = nullptr;
  std::vector<float> interleaved_;
  int bytesPerFrame_;
  bool rf64_ = false;
  int64_t dataBytes_ = 0;
  bool committed_ = false;
};

}  // namespace dronehost
