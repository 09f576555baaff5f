#include "WAVEReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "AudioData.h"

namespace {
constexpr uint32_t kFmtFieldBytes = 16;

bool is(const char (&id)[4], const char* text) { return std::memcmp(id, text, 4) == 0; }
}  // namespace

bool WAVEReader::readHeader(AudioData& out) {
  out.clear();
  resetBuffer();
  fillBuffer();

  char id[4];
  uint32_t riffSize = 0;
  if (!readId(id) || !is(id, "RIFF") || !readU32LE(riffSize)) return false;
  if (!readId(id) || !is(id, "WAVE")) return false;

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
      if (tag != 1) return false;  // integer PCM only
      formatSeen = true;
      // Extended fmt chunks carry more fields; chunks of odd size are followed by a pad byte.
      if (size > kFmtFieldBytes) skip(size - kFmtFieldBytes + (size & 1u));
    } else if (is(id, "data")) {
      if (!formatSeen) return false;
      dataSize = size;
      break;  // the stream stands at the first sample byte
    } else {
      if (size == std::numeric_limits<uint32_t>::max()) return false;  // no room for the pad
      skip(size + (size & 1u));
    }
  }

  const int16_t signedChannels = static_cast<int16_t>(channelCount);
  const uint32_t bytesPerSample = bits / 8u;
  if (bytesPerSample == 0 || signedChannels <= 0) return false;
  if (bits != 16 && bits != 24) return false;  // refused before anything is allocated

  // Frames the file can actually hold: a declared size beyond the end of the file sizes nothing.
  const uint64_t present = std::min<uint64_t>(dataSize, bytesLeft());
  const uint64_t frames = present / (bytesPerSample * channelCount);

  bitsPerSample = bits;
  channels = channelCount;
  remainingBytes = dataSize;

  return decodeRecord(out, signedChannels, frames);
}

bool WAVEReader::readSamples(uint32_t& count, float* first, float* second) {
  return decodeInterleaved(count, first, second, /*bigEndian=*/false);
}
