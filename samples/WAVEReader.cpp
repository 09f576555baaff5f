// SPDX-License-Identifier: ISC
#include "samples/WAVEReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "samples/AudioData.h"

namespace {
// Checks the RIFF and WAVE ids, then walks the chunks until the data chunk, remembering the format
// on the way. The stream then stands at the first sample byte, and decodeRecord is called with the
// channel count and the number of whole frames. readHeader starts from a reset result and reports
// a bare false from parseHeader as a malformed file. readSamples decodes interleaved samples as
// little-endian.
constexpr uint32_t kFmtFieldBytes = 16;

// Ids are four raw bytes without a terminator, so exactly four are compared; text needs at least
// four characters.
bool is(const char (&id)[4], const char* text) { return std::memcmp(id, text, 4) == 0; }
}  // namespace

std::string WAVEReader::encodingName(uint16_t tag, uint16_t bits) {
  const std::string size = std::to_string(bits) + "-bit ";
  switch (tag) {
    case 1: return size + "integer PCM";
    case 3: return size + "float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0xFFFE: return size + "WAVE_FORMAT_EXTENSIBLE";
    default: {
      char text[32];
      // Takes 22 characters and a terminator, within the 32 bytes; tag 85 gives 0x0055.
      std::snprintf(text, sizeof text, "WAVE format tag 0x%04x", tag);
      return text;
    }
  }
}

bool WAVEReader::readHeader(AudioData& out) {
  resetResult();
  if (parseHeader(out)) return true;
  return refuse(SoundFileStatus::Malformed,
                "malformed WAVE file (a header or chunk is cut short)");
}

bool WAVEReader::parseHeader(AudioData& out) {
  out.clear();
  resetBuffer();
  fillBuffer();

  char id[4];
  uint32_t riffSize = 0;
  if (!readId(id) || !is(id, "RIFF") || !readU32LE(riffSize) || !readId(id) ||
      !is(id, "WAVE")) {
    return refuseOtherKind("not a RIFF WAVE file");
  }

  bool formatSeen = false;
  uint16_t channelCount = 0;
  uint16_t bits = 0;
  uint32_t dataSize = 0;
  for (;;) {
    uint32_t size = 0;
    if (!readId(id) || !readU32LE(size)) return false;
    if (is(id, "fmt ")) {
      uint16_t tag = 0, blockAlign = 0;
      uint32_t rate = 0, byteRate = 0;
      if (!readU16LE(tag) || !readU16LE(channelCount) || !readU32LE(rate) ||
          !readU32LE(byteRate) || !readU16LE(blockAlign) || !readU16LE(bits)) {
        return false;
      }
      out.sampleRate = static_cast<float>(rate);
      // Integer PCM only.
      if (tag != 1) return refuse(SoundFileStatus::Unsupported, encodingName(tag, bits));
      formatSeen = true;
      // Extended fmt chunks carry more fields; chunks of odd size are followed by a pad byte.
      if (size > kFmtFieldBytes) skip(size - kFmtFieldBytes + (size & 1u));
    } else if (is(id, "data")) {
      // Until a fmt chunk is read, channelCount and bits are still 0 and no frame size can be
      // worked out.
      if (!formatSeen) {
        return refuse(SoundFileStatus::Malformed, "malformed WAVE file (data before fmt chunk)");
      }
      dataSize = size;
      break;  // the stream stands at the first sample byte
    } else {
      // The maximum is odd, so adding its pad byte would wrap the skip to 0.
      if (size == std::numeric_limits<uint32_t>::max()) return false;  // no room for the pad
      skip(size + (size & 1u));
    }
  }

  // Counts from 32768 up turn negative here and are refused together with 0.
  const int16_t signedChannels = static_cast<int16_t>(channelCount);
  const uint32_t bytesPerSample = bits / 8u;
  if (signedChannels <= 0) {
    return refuse(SoundFileStatus::Malformed, "malformed WAVE file (no channels)");
  }
  // Refused before anything is allocated.
  if (bits != 16 && bits != 24) {
    return refuse(SoundFileStatus::Unsupported, encodingName(1, bits));
  }

  // Frames the file can actually hold: a declared size beyond the end of the file sizes nothing.
  const uint64_t present = std::min<uint64_t>(dataSize, bytesLeft());
  // The checks above keep the divisor above zero. In 16-bit stereo, 10 bytes present give 10 / 4 =
  // 2 frames.
  const uint64_t frames = present / (bytesPerSample * channelCount);

  bitsPerSample = bits;
  channels = channelCount;
  // Keeps the declared size, which can exceed the bytes present.
  remainingBytes = dataSize;

  return decodeRecord(out, signedChannels, frames);
}

bool WAVEReader::readSamples(uint32_t& count, float* first, float* second) {
  return decodeInterleaved(count, first, second, /*bigEndian=*/false);
}
