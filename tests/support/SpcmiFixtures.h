// SPDX-License-Identifier: ISC
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

// Writers of small SPCMI sample files for tests and seed corpora.
namespace fixtures {

struct SpcmiHeader {
  int version = 1;
  int channels = 2;
  int bytesPerSample = 2;
  std::string rate = "44100";  // text, so tests can write values such as "nan"
  int frames = 0;
  int dataStart = 64;
  std::string name = "test";
};

inline std::string spcmiHeaderLine(const SpcmiHeader& h) {
  char line[256];
  std::snprintf(line, sizeof line, "ver=%d,ch=%d,bps=%d,sr=%s,frames=%d,dataStart=%d,name=%s\n",
                h.version, h.channels, h.bytesPerSample, h.rate.c_str(), h.frames, h.dataStart,
                h.name.c_str());
  return line;
}

// The header line, zero filler up to dataStart (none when the line reaches past it), then the
// sample bytes.
inline ByteWriter spcmiFile(const SpcmiHeader& h, const std::vector<uint8_t>& sampleBytes) {
  ByteWriter w;
  w.text(spcmiHeaderLine(h));
  if (h.dataStart > 0 && w.bytes.size() < static_cast<size_t>(h.dataStart)) {
    w.zeros(static_cast<size_t>(h.dataStart) - w.bytes.size());
  }
  w.append(sampleBytes);
  return w;
}

// Integer samples of 2 or 3 bytes, least significant byte first.
inline std::vector<uint8_t> spcmiIntSamples(int bytesPerSample, const std::vector<int32_t>& values) {
  ByteWriter w;
  for (int32_t v : values) w.le(static_cast<uint32_t>(v), bytesPerSample);
  return w.bytes;
}

inline std::vector<uint8_t> spcmiFloatSamples(const std::vector<float>& values) {
  ByteWriter w;
  for (float v : values) w.u32le(std::bit_cast<uint32_t>(v));
  return w.bytes;
}

}  // namespace fixtures
