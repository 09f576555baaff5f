// SPDX-License-Identifier: ISC
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/OutputFile.h"
#include "host/SampleEncoder.h"

namespace dronehost {

// Writes two-channel audio into the output the user named, through OutputFile (a temporary file
// renamed over the output by commit(), a FIFO or device written directly, "-" the standard
// output). WAVE (RF64 when the planned frames would not fit in one) is written with a header of
// our own and libsndfile's sample conversion, so it streams to a pipe as well; FLAC, AIFF and Ogg
// Vorbis are written by libsndfile. A render longer than its container can hold (AIFF past
// 4 GiB) is refused before anything is written. Samples are gathered and written in large
// pieces. A writer destroyed without a successful commit leaves the output as it was. Failures
// throw HostFailure naming the output.
class AudioFileWriter {
public:
  AudioFileWriter(std::string path, int sampleRate, SampleFormat format, int64_t plannedFrames,
                  Container container = Container::Wave);
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Appends `frames` frames of the two planar channels.
  void write(const float* left, const float* right, size_t frames);
  // Completes the file and puts it in place of the output.
  void commit();

  const std::string& path() const { return output_.path(); }
  const std::string& temporaryPath() const { return output_.temporaryPath(); }

private:
  void flushFrames();
  void flushBytes(size_t atLeast);
  void closeSoundFile();

  OutputFile output_;
  Container container_;
  SampleFormat format_;
  int sampleRate_;
  std::vector<float> interleaved_;  // frames gathered before conversion
  size_t pendingFrames_ = 0;
  // WAVE: our header, then the encoder's bytes.
  std::unique_ptr<SampleEncoder> encoder_;
  bool rf64_ = false;
  int64_t framesWritten_ = 0;
  // The other containers.
  SNDFILE* file_ = nullptr;
  bool closed_ = false;
};

}  // namespace dronehost
