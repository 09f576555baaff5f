// SPDX-License-Identifier: ISC
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <string>

#include "host/HostOptions.h"

namespace dronehost {

// Turns interleaved two-channel float frames into the little-endian sample bytes of a WAVE
// file's data chunk. The conversion is libsndfile's own (its headerless form, integer formats
// clipped), so the samples are those its WAVE writer gives; the bytes collect in memory for the
// caller to write in large pieces. Throws HostFailure when libsndfile refuses.
class SampleEncoder {
public:
  SampleEncoder(int sampleRate, SampleFormat format);
  ~SampleEncoder();
  SampleEncoder(const SampleEncoder&) = delete;
  SampleEncoder& operator=(const SampleEncoder&) = delete;

  // Appends the bytes of `frames` interleaved frames to bytes().
  void encode(const float* interleaved, size_t frames);
  std::string& bytes() { return bytes_; }

private:
  static sf_count_t length(void* self);
  static sf_count_t seek(sf_count_t offset, int whence, void* self);
  static sf_count_t read(void* ptr, sf_count_t count, void* self);
  static sf_count_t write(const void* ptr, sf_count_t count, void* self);
  static sf_count_t tell(void* self);

  SNDFILE* file_ = nullptr;
  std::string bytes_;
  sf_count_t written_ = 0;  // since the start, as libsndfile counts its position
};

}  // namespace dronehost
