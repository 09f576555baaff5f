// SPDX-License-Identifier: ISC
#include "samples/AIFFReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "samples/AudioData.h"

namespace {
constexpr int64_t kCommFieldBytes = 18;

bool is(const char (&id)[4], const char* text) { return std::memcmp(id, text, 4) == 0; }

// Samples stored one after the other at their full size (an AIFF file has no compression type).
bool isPlainPcm(const char (&compression)[4]) {
  return is(compression, "NONE") || is(compression, "twos") || is(compression, "sowt");
}

// The reason's name of an AIFF or AIFC encoding this reader refuses.
std::string encodingName(const char (&compression)[4], uint16_t bits) {
  const std::string size = std::to_string(bits) + "-bit ";
  if (isPlainPcm(compression)) return size + "integer PCM";
  if (is(compression, "fl32") || is(compression, "FL32")) return "32-bit float";
  if (is(compression, "fl64") || is(compression, "FL64")) return "64-bit float";
  std::string printable;
  for (const char c : compression) printable += c >= 0x20 && c < 0x7F ? c : '?';
  return "AIFC compression \"" + printable + "\"";
}
}  // namespace

double AIFFReader::extendedToDouble(const uint8_t (&b)[10]) {
  const bool negative = (b[0] & 0x80) != 0;
  const int exponent = (b[0] & 0x7F) << 8 | b[1];
  const uint32_t hi = uint32_t{b[2]} << 24 | uint32_t{b[3]} << 16 | uint32_t{b[4]} << 8 | b[5];
  const uint32_t lo = uint32_t{b[6]} << 24 | uint32_t{b[7]} << 16 | uint32_t{b[8]} << 8 | b[9];
  double value;
  if (exponent == 0 && hi == 0 && lo == 0) {
    value = 0.0;
  } else if (exponent == 0x7FFF) {
    value = HUGE_VAL;
  } else {
    value = std::ldexp(static_cast<double>(hi), exponent - 16414) +
            std::ldexp(static_cast<double>(lo), exponent - 16446);
  }
  return negative ? -value : value;
}

bool AIFFReader::readHeader(AudioData& out) {
  resetResult();
  if (parseHeader(out)) return true;
  return refuse(SoundFileStatus::Malformed,
                "malformed AIFF file (a header or chunk is cut short)");
}

bool AIFFReader::parseHeader(AudioData& out) {
  out.clear();
  resetBuffer();
  fillBuffer();

  char id[4];
  uint32_t formSize = 0;
  if (!readId(id) || !is(id, "FORM") || !readU32BE(formSize) || !readId(id) ||
      (!is(id, "AIFF") && !is(id, "AIFC"))) {
    return refuseOtherKind("not an AIFF or AIFC file");
  }

  bool commonSeen = false;
  littleEndian = false;
  char compression[4] = {'N', 'O', 'N', 'E'};
  uint16_t channelCount = 0;
  uint32_t frameCount = 0;
  uint16_t sampleBits = 0;
  uint32_t dataSize = 0;
  for (;;) {
    uint32_t size = 0;
    if (!readId(id) || !readU32BE(size)) return false;
    if (is(id, "COMM")) {
      uint8_t rate[10];
      if (!readU16BE(channelCount) || !readU32BE(frameCount) || !readU16BE(sampleBits) ||
          !readBytes(rate, 10)) {
        return false;
      }
      int64_t rest = int64_t{size} - kCommFieldBytes;
      if (rest > 3) {
        char type[4];
        if (!readId(type)) return false;
        rest -= 4;
        littleEndian = is(type, "sowt");
        std::memcpy(compression, type, sizeof compression);
      }
      // The compression name, or 1 to 3 stray bytes too short to be a compression type; a pad
      // byte follows a chunk of odd size.
      if (rest > 0) skip(static_cast<uint32_t>(rest) + (size & 1u));
      out.sampleRate = static_cast<float>(extendedToDouble(rate));
      commonSeen = true;
    } else if (is(id, "SSND")) {
      uint32_t offset = 0, blockSize = 0;
      if (!readU32BE(offset) || !readU32BE(blockSize)) return false;
      if (!commonSeen) {
        return refuse(SoundFileStatus::Malformed, "malformed AIFF file (sound data before COMM)");
      }
      if (blockSize != 0) {
        return refuse(SoundFileStatus::Malformed,
                      "malformed AIFF file (SSND block size " + std::to_string(blockSize) + ")");
      }
      // The declared size counts the two fields and the offset bytes: one smaller than them
      // would wrap round to a huge size.
      if (size < 8u || offset > size - 8u) {
        return refuse(SoundFileStatus::Malformed,
                      "malformed AIFF file (SSND chunk smaller than its offset fields)");
      }
      skip(offset);
      dataSize = size - 8u - offset;
      break;  // the stream stands at the first sample frame
    } else {
      if (size == std::numeric_limits<uint32_t>::max()) return false;  // no room for the pad
      skip(size + (size & 1u));
    }
  }

  const int16_t signedChannels = static_cast<int16_t>(channelCount);
  const uint32_t bytesPerSample = sampleBits / 8u;
  if (signedChannels <= 0) {
    return refuse(SoundFileStatus::Malformed, "malformed AIFF file (no channels)");
  }
  if (bytesPerSample == 0) {
    return refuse(SoundFileStatus::Unsupported, encodingName(compression, sampleBits));
  }
  const uint64_t declaredSamples = uint64_t{frameCount} * channelCount;
  if (dataSize / bytesPerSample < declaredSamples) {
    // Compressed sound data is shorter than its samples: a matter of the encoding, not a fault.
    if (!isPlainPcm(compression)) {
      return refuse(SoundFileStatus::Unsupported, encodingName(compression, sampleBits));
    }
    return refuse(SoundFileStatus::Malformed,
                  "malformed AIFF file (sound data shorter than COMM declares)");
  }
  // Refused before anything is allocated.
  if (sampleBits != 16 && sampleBits != 24) {
    return refuse(SoundFileStatus::Unsupported, encodingName(compression, sampleBits));
  }

  // Frames the file can actually hold: a declared size beyond the end of the file sizes nothing.
  const uint64_t present = std::min<uint64_t>(dataSize, bytesLeft());
  const uint64_t frames = std::min<uint64_t>(frameCount, present / (bytesPerSample * channelCount));

  bitsPerSample = sampleBits;
  channels = channelCount;
  remainingBytes = dataSize;

  return decodeRecord(out, signedChannels, frames);
}

bool AIFFReader::readSamples(uint32_t& count, float* first, float* second) {
  return decodeInterleaved(count, first, second, /*bigEndian=*/!littleEndian);
}
