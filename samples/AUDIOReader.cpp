// SPDX-License-Identifier: ISC
#include "samples/AUDIOReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "samples/AudioData.h"
#include "samples/SoundFileLimit.h"

namespace {

constexpr float kScale16 = 3.0517578125e-05f;        // 2^-15
constexpr float kScale24 = 1.1920928955078125e-07f;  // 2^-23

// Whole-word loads: the block array carries kReadSlack spare bytes, so reading a 32-bit word at
// the last sample of a block stays inside it.
inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <int Bytes, bool BigEndian>
inline float decodeSample(const uint8_t* p) {
  if constexpr (Bytes == 2) {
    const uint32_t u = BigEndian ? (uint32_t{p[0]} << 8 | p[1]) : (uint32_t{p[1]} << 8 | p[0]);
    return static_cast<float>(static_cast<int16_t>(u)) * kScale16;
  } else if constexpr (BigEndian) {
    // b0 b1 b2 in the top three bytes; the arithmetic shift carries the sign (bit 23).
    return static_cast<float>(static_cast<int32_t>(__builtin_bswap32(load32(p))) >> 8) * kScale24;
  } else {
    // b0 b1 b2 in the low three bytes: move bit 23 to bit 31 and shift back.
    return static_cast<float>(static_cast<int32_t>(load32(p) << 8) >> 8) * kScale24;
  }
}

// Decodes n whole samples from p. k is the channel of the next sample and is kept across calls.
template <int Bytes, bool BigEndian>
void decodeRun(const uint8_t* p, uint32_t n, uint32_t& k, uint32_t channelCount, float*& first,
               float*& second) {
  if (channelCount == 1) {
    for (uint32_t i = 0; i < n; ++i) first[i] = decodeSample<Bytes, BigEndian>(p + i * Bytes);
    first += n;
    return;
  }
  uint32_t i = 0;
  if (channelCount == 2) {
    if (k == 1 && i < n) {
      *second++ = decodeSample<Bytes, BigEndian>(p);
      k = 0;
      ++i;
    }
    const uint32_t pairs = (n - i) / 2;
    const uint8_t* q = p + i * Bytes;
    for (uint32_t f = 0; f < pairs; ++f) {
      first[f] = decodeSample<Bytes, BigEndian>(q + (2 * f) * Bytes);
      second[f] = decodeSample<Bytes, BigEndian>(q + (2 * f + 1) * Bytes);
    }
    first += pairs;
    second += pairs;
    i += pairs * 2;
  }
  for (; i < n; ++i) {
    const float v = decodeSample<Bytes, BigEndian>(p + i * Bytes);
    if (k == 0) *first++ = v;
    else if (k == 1) *second++ = v;
    if (++k == channelCount) k = 0;
  }
}

}  // namespace

bool AUDIOReader::readBytes(uint8_t* dst, uint32_t n) {
  uint32_t copied = 0;
  while (copied < n && available > 0) {
    dst[copied++] = buffer[position++];
    --available;
  }
  if (copied == n) return true;
  if (fillBuffer() == 0) return false;
  while (copied < n && available > 0) {
    dst[copied++] = buffer[position++];
    --available;
  }
  return copied == n;
}

bool AUDIOReader::readU16LE(uint16_t& v) {
  uint8_t b[2];
  if (!readBytes(b, 2)) return false;
  v = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool AUDIOReader::readU32LE(uint32_t& v) {
  uint8_t b[4];
  if (!readBytes(b, 4)) return false;
  v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return true;
}

bool AUDIOReader::readU16BE(uint16_t& v) {
  uint8_t b[2];
  if (!readBytes(b, 2)) return false;
  v = static_cast<uint16_t>(b[0] << 8 | b[1]);
  return true;
}

bool AUDIOReader::readU32BE(uint32_t& v) {
  uint8_t b[4];
  if (!readBytes(b, 4)) return false;
  v = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
  return true;
}

template <int Bytes, bool BigEndian>
bool AUDIOReader::decodeAll(uint32_t& count, float* first, float* second) {
  uint32_t k = 0;
  while (count > 0 && remainingBytes >= Bytes) {
    if (available >= Bytes) {
      // Whole samples straight out of the block.
      const uint32_t n = std::min({count, remainingBytes / Bytes, available / Bytes});
      decodeRun<Bytes, BigEndian>(buffer + position, n, k, channels, first, second);
      position += n * Bytes;
      available -= n * Bytes;
      remainingBytes -= n * Bytes;
      count -= n;
    } else {
      // A sample split across two blocks.
      uint8_t b[4] = {};  // room for a whole-word load
      if (!readBytes(b, Bytes)) return true;
      remainingBytes -= Bytes;
      --count;
      decodeRun<Bytes, BigEndian>(b, 1, k, channels, first, second);
    }
  }
  return true;
}

bool AUDIOReader::decodeInterleaved(uint32_t& count, float* first, float* second, bool bigEndian) {
  if (bitsPerSample != 16 && bitsPerSample != 24) return false;
  if (channels == 0) return true;  // nothing can be placed; the headers refuse such files
  if (bitsPerSample == 16) {
    return bigEndian ? decodeAll<2, true>(count, first, second)
                     : decodeAll<2, false>(count, first, second);
  }
  return bigEndian ? decodeAll<3, true>(count, first, second)
                   : decodeAll<3, false>(count, first, second);
}

bool AUDIOReader::decodeRecord(AudioData& out, int16_t channelCount, uint64_t frames) {
  // A file that holds nothing playable is refused, not loaded as silence.
  std::string shape = soundFileShapeFailure(out.sampleRate, channelCount);
  if (!shape.empty()) return refuse(SoundFileStatus::Malformed, std::move(shape));
  if (frames == 0) return refuse(SoundFileStatus::Malformed, kNoFramesReason);
  std::string tooLong = soundFileLengthFailure(frames, static_cast<uint64_t>(channelCount));
  if (!tooLong.empty()) return refuse(SoundFileStatus::TooLong, std::move(tooLong));
  if (frames > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
  // Not zeroed first: decoding writes every sample of channels 0 and 1, and the rest is cleared
  // below, which saves a pass over the whole record.
  if (!out.allocate(channelCount, static_cast<int32_t>(frames), /*zeroed=*/false)) {
    return refuse(SoundFileStatus::NoMemory, "out of memory");
  }
  uint32_t count = static_cast<uint32_t>(out.sampleCount);
  const bool ok = readSamples(count, out.firstChannel, out.right);
  const uint32_t decoded = static_cast<uint32_t>(out.sampleCount) - count;
  const uint32_t planes = static_cast<uint32_t>(out.channels);
  for (uint32_t c = 0; c < planes; ++c) {
    // Sample i of the stream belongs to channel i mod planes; only channels 0 and 1 are kept.
    const uint32_t written = c < 2 && decoded > c ? (decoded - c - 1) / planes + 1 : 0;
    float* plane = out.data.get() + size_t{c} * static_cast<size_t>(out.channelStride);
    std::fill(plane + written, plane + out.frames, 0.0f);
  }
  if (!ok) return false;
  out.loaded = true;
  return true;
}
