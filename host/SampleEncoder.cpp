// SPDX-License-Identifier: ISC
#include "host/SampleEncoder.h"

#include "host/HostFailure.h"

namespace dronehost {
namespace {

int subtype(SampleFormat format) {
  switch (format) {
    case SampleFormat::Float32: return SF_FORMAT_FLOAT;
    case SampleFormat::Pcm24: return SF_FORMAT_PCM_24;
    case SampleFormat::Pcm16: return SF_FORMAT_PCM_16;
  }
  return 0;
}

}  // namespace

SampleEncoder::SampleEncoder(int sampleRate, SampleFormat format) {
  SF_VIRTUAL_IO io{length, seek, read, write, tell};
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_RAW | subtype(format) | SF_ENDIAN_LITTLE;
  // `this` comes back to the callbacks as `self`, so the encoder must stay at its address while
  // the file is open.
  file_ = sf_open_virtual(&io, SFM_WRITE, &info, this);
  if (!file_) throw HostFailure(std::string("cannot encode samples: ") + sf_strerror(nullptr));
  // With clipping on, a sample beyond full scale, such as 1.5, stops at the integer limit instead
  // of wrapping round. Float samples keep their value.
  if (format != SampleFormat::Float32) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

// file_ is never null here, because a constructor that throws runs no destructor.
SampleEncoder::~SampleEncoder() { sf_close(file_); }

void SampleEncoder::encode(const float* interleaved, size_t frames) {
  const auto count = static_cast<sf_count_t>(frames);
  // Counts frames, not floats: 512 frames read 1024 floats from `interleaved`.
  if (sf_writef_float(file_, interleaved, count) != count)
    throw HostFailure(std::string("cannot encode samples: ") + sf_strerror(file_));
}

// The headerless form only ever appends; its position is the count of bytes handed over.
sf_count_t SampleEncoder::length(void* self) { return static_cast<SampleEncoder*>(self)->written_; }

// Ignores the requested offset and answers with the current end.
sf_count_t SampleEncoder::seek(sf_count_t, int, void* self) {
  return static_cast<SampleEncoder*>(self)->written_;
}

sf_count_t SampleEncoder::read(void*, sf_count_t, void*) { return 0; }

sf_count_t SampleEncoder::write(const void* ptr, sf_count_t count, void* self) {
  auto* encoder = static_cast<SampleEncoder*>(self);
  encoder->bytes_.append(static_cast<const char*>(ptr), static_cast<size_t>(count));
  // Kept apart from bytes_.size() because the caller may empty bytes() between calls: after 4096
  // bytes taken out and 4096 more encoded, the position must read 8192.
  encoder->written_ += count;
  return count;
}

sf_count_t SampleEncoder::tell(void* self) { return static_cast<SampleEncoder*>(self)->written_; }

}  // namespace dronehost
