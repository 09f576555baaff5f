// SPDX-License-Identifier: ISC
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SndfileFixtures.h"
#include "tests/support/SoundFixtures.h"

// Sound files that mislead a reader: headers declaring another length than their data holds,
// made by editing the header of a file libsndfile wrote, and float samples of any value.
namespace fixtures {

// The FLAC file at `path` with the total samples and the MD5 of its STREAMINFO zeroed: a length
// not known, as in a stream written where the encoder could not seek back. False when the file
// is no FLAC.
inline bool declareFlacLengthUnknown(const std::string& path) {
  ByteWriter flac = fileBytes(path);
  if (flac.bytes.size() < 42 || std::memcmp(flac.bytes.data(), "fLaC", 4) != 0) return false;
  flac = withFlacLength(std::move(flac), 0);
  std::fill(flac.bytes.begin() + 26, flac.bytes.begin() + 42, uint8_t{0});  // the MD5
  return flac.save(path);
}

// The last page of the Ogg file at `path` given `granule` as its position (the length a reader
// takes from it), its checksum made anew. False when the file has no Ogg page.
inline bool declareLastOggGranule(const std::string& path, uint64_t granule) {
  ByteWriter ogg = fileBytes(path);
  if (ogg.bytes.size() < 27 || std::memcmp(ogg.bytes.data(), "OggS", 4) != 0) return false;
  return withLastGranule(std::move(ogg), granule).save(path);
}

// A WAVE file of 32-bit float samples, interleaved, exactly as given (non-numbers too).
inline ByteWriter floatWaveFile(const std::vector<float>& samples, int channels, uint32_t rate) {
  ByteWriter data;
  for (float f : samples) data.u32le(std::bit_cast<uint32_t>(f));
  return waveFile({riffChunk("fmt ", waveFmtBody(channels, 32, rate, /*IEEE float*/ 3)),
                   riffChunk("data", data.bytes)});
}

}  // namespace fixtures
