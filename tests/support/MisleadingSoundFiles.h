#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/SoundFixtures.h"

// Sound files that mislead a reader: headers declaring another length than their data holds,
// made by editing the header of a file libsndfile wrote, and float samples of any value.
namespace fixtures {

inline std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline bool saveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The FLAC file at `path` with the total samples and the MD5 of its STREAMINFO zeroed: a length
// not known, as in a stream written where the encoder could not seek back. False when the file
// is no FLAC.
inline bool declareFlacLengthUnknown(const std::string& path) {
  std::vector<uint8_t> flac = fileBytes(path);
  // "fLaC", the block header, then 10 bytes of block and frame sizes, 20 bits of rate, 3 of
  // channels, 5 of bits per sample, 36 of total samples, 16 bytes of MD5.
  if (flac.size() < 42 || std::string(flac.begin(), flac.begin() + 4) != "fLaC") return false;
  flac[21] &= 0xF0;
  for (size_t i = 22; i < 42; ++i) flac[i] = 0;
  return saveBytes(path, flac);
}

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, starting at 0.
inline uint32_t oggChecksum(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t{bytes[i]} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The last page of the Ogg file at `path` given `granule` as its position (the length a reader
// takes from it), its checksum made anew. False when the file has no Ogg page.
inline bool declareLastOggGranule(const std::string& path, uint64_t granule) {
  std::vector<uint8_t> ogg = fileBytes(path);
  const std::string capture = "OggS";
  const auto last = std::find_end(ogg.begin(), ogg.end(), capture.begin(), capture.end());
  if (last == ogg.end() || ogg.end() - last < 27) return false;
  const auto page = static_cast<size_t>(last - ogg.begin());
  for (int i = 0; i < 8; ++i)
    ogg[page + 6 + static_cast<size_t>(i)] = static_cast<uint8_t>(granule >> (8 * i));
  for (int i = 0; i < 4; ++i) ogg[page + 22 + static_cast<size_t>(i)] = 0;
  const uint32_t crc = oggChecksum(ogg.data() + page, ogg.size() - page);
  for (int i = 0; i < 4; ++i)
    ogg[page + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  return saveBytes(path, ogg);
}

// A WAVE file of 32-bit float samples, interleaved, exactly as given (non-numbers too).
inline ByteWriter floatWaveFile(const std::vector<float>& samples, int channels, uint32_t rate) {
  ByteWriter data;
  for (float f : samples) data.u32le(std::bit_cast<uint32_t>(f));
  return waveFile({riffChunk("fmt ", waveFmtBody(channels, 32, rate, /*IEEE float*/ 3)),
                   riffChunk("data", data.bytes)});
}

}  // namespace fixtures
