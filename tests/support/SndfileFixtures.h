// SPDX-License-Identifier: ISC
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

// Sound files written by the library that decodes them, and the header lies a damaged or hostile
// file tells: a FLAC stream length, the last granule of an Ogg stream.
namespace fixtures {

inline bool writeSound(const std::string& path, int format, int channels,
                       const std::vector<float>& samples, int rate = 48000) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (f == nullptr) return false;
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  return sf_close(f) == 0 && ok;
}

// Interleaved sine tones, one per channel.
inline std::vector<float> tone(int frames, int channels) {
  std::vector<float> s(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] =
          static_cast<float>(0.9 * std::sin(0.013 * i * (c + 1) + c));
  return s;
}

// A buzz of many harmonics: it compresses poorly, so that even a short Ogg stream of it spans
// several audio pages (the stream's length is read from the last of them).
inline std::vector<float> buzz(int frames, int channels) {
  std::vector<float> s(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (size_t k = 0; k < s.size(); ++k) s[k] = 0.003f * static_cast<float>(k % 100);
  return s;
}

inline ByteWriter fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  ByteWriter w;
  w.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return w;
}

// The FLAC file with the stream length of its STREAMINFO block (the first, after "fLaC" and the
// block header) set to `totalSamples` frames; 0 says "unknown", as a stream written to a pipe has.
inline ByteWriter withFlacLength(ByteWriter flac, uint64_t totalSamples) {
  // 36 bits: the low nibble of byte 21, then bytes 22 to 25.
  flac.bytes[21] = static_cast<uint8_t>((flac.bytes[21] & 0xF0) | ((totalSamples >> 32) & 0x0F));
  for (int i = 0; i < 4; ++i) {
    flac.bytes[22 + i] = static_cast<uint8_t>(totalSamples >> (24 - 8 * i));
  }
  return flac;
}

// The CRC of an Ogg page: polynomial 0x04C11DB7, not reflected, starting from 0.
inline uint32_t oggPageCrc(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t{page[i]} << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The Ogg file with the granule position of its last page set to `granule`, its CRC made good,
// so that only the length it implies is a lie.
inline ByteWriter withLastGranule(ByteWriter ogg, uint64_t granule) {
  std::vector<uint8_t>& b = ogg.bytes;
  size_t last = 0;
  for (size_t i = 0; i + 27 <= b.size(); ++i) {
    if (std::memcmp(&b[i], "OggS", 4) == 0) last = i;
  }
  for (int i = 0; i < 8; ++i) b[last + 6 + i] = static_cast<uint8_t>(granule >> (8 * i));
  size_t size = 27 + b[last + 26];
  for (size_t s = 0; s < b[last + 26]; ++s) size += b[last + 27 + s];
  std::memset(&b[last + 22], 0, 4);
  const uint32_t crc = oggPageCrc(&b[last], size);
  for (int i = 0; i < 4; ++i) b[last + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return ogg;
}

}  // namespace fixtures
