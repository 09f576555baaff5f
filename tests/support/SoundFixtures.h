// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"

// Writers of small WAVE and AIFF files for tests, built from integer sample values.
namespace fixtures {

struct Pcm {
  int channels = 1;
  // Whole bytes only, up to 32: pcmBytes divides by 8 to get the bytes of one sample.
  int bits = 16;
  std::vector<int32_t> samples;  // interleaved integer sample values
};

// The cast to unsigned keeps the two's complement bits, so -2 at 16 bits becomes FE FF in
// little-endian order. Values are not scaled or clipped to the width.
inline std::vector<uint8_t> pcmBytes(const Pcm& pcm, bool bigEndian) {
  ByteWriter w;
  const int n = pcm.bits / 8;
  for (int32_t s : pcm.samples) {
    if (bigEndian) w.be(static_cast<uint32_t>(s), n);
    else w.le(static_cast<uint32_t>(s), n);
  }
  return w.bytes;
}

// A RIFF chunk: id, little-endian size, body, pad byte after an odd body.
inline std::vector<uint8_t> riffChunk(const std::string& id, const std::vector<uint8_t>& body,
                                      bool pad = true) {
  ByteWriter w;
  // The size is that of the body alone, without header or pad: a body of 3 bytes says 3 but the
  // chunk takes 12.
  w.text(id).u32le(static_cast<uint32_t>(body.size())).append(body);
  if (pad && body.size() % 2) w.zeros(1);
  return w.bytes;
}

// An IFF chunk: id, big-endian size, body, pad byte after an odd body.
inline std::vector<uint8_t> iffChunk(const std::string& id, const std::vector<uint8_t>& body,
                                     bool pad = true) {
  ByteWriter w;
  w.text(id).u32be(static_cast<uint32_t>(body.size())).append(body);
  if (pad && body.size() % 2) w.zeros(1);
  return w.bytes;
}

inline std::vector<uint8_t> waveFmtBody(int channels, int bits, uint32_t rate = 44100,
                                        uint16_t tag = 1) {
  ByteWriter w;
  // Bytes in one frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
  const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
  w.u16le(tag).u16le(static_cast<uint32_t>(channels)).u32le(rate).u32le(rate * align)
      .u16le(align).u16le(static_cast<uint32_t>(bits));
  return w.bytes;
}

// RIFF/WAVE around the given chunks.
inline ByteWriter waveFile(const std::vector<std::vector<uint8_t>>& chunks) {
  ByteWriter body;
  body.text("WAVE");
  for (const auto& c : chunks) body.append(c);
  ByteWriter w;
  // The size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size itself.
  w.text("RIFF").u32le(static_cast<uint32_t>(body.bytes.size())).append(body.bytes);
  return w;
}

inline ByteWriter waveFile(const Pcm& pcm, uint32_t rate = 44100) {
  return waveFile({riffChunk("fmt ", waveFmtBody(pcm.channels, pcm.bits, rate)),
                   riffChunk("data", pcmBytes(pcm, false))});
}

// The 80-bit extended float of an integral rate.
inline std::vector<uint8_t> extendedRate(uint32_t rate) {
  ByteWriter w;
  // Zero has no leading 1 bit to normalise on, so it is written as ten zero bytes.
  if (rate == 0) return std::vector<uint8_t>(10, 0);
  int shift = 0;
  while ((rate >> shift) > 1) ++shift;
  // Moves the leading 1 to bit 63, which this format stores explicitly. For 44100 (0xAC44) shift
  // is 15, so the exponent is 16398 and the bytes are 40 0E AC 44, then six zeros.
  const uint64_t mantissa = uint64_t{rate} << (63 - shift);
  w.u16be(static_cast<uint32_t>(16383 + shift))
      .u32be(static_cast<uint32_t>(mantissa >> 32))
      .u32be(static_cast<uint32_t>(mantissa));
  return w.bytes;
}

inline std::vector<uint8_t> commBody(int channels, uint32_t frames, int bits, uint32_t rate,
                                     const std::string& compression = "",
                                     const std::string& compressionName = "") {
  ByteWriter w;
  w.u16be(static_cast<uint32_t>(channels)).u32be(frames).u16be(static_cast<uint32_t>(bits))
      .append(extendedRate(rate));
  // Plain AIFF ends here at 18 bytes; only AIFC adds the compression type and its name.
  if (!compression.empty()) {
    w.text(compression);
    // A Pascal string padded to an even length.
    w.raw({static_cast<uint8_t>(compressionName.size())}).text(compressionName);
    // The length byte counts too: an empty name gets a pad byte, one of 3 characters none.
    if ((compressionName.size() + 1) % 2) w.zeros(1);
  }
  return w.bytes;
}

inline std::vector<uint8_t> ssndBody(const std::vector<uint8_t>& sampleBytes,
                                     uint32_t offset = 0) {
  ByteWriter w;
  // The second field is the block size, 0 for unaligned data. The filler is as long as the offset,
  // so the samples start where it points.
  w.u32be(offset).u32be(0).zeros(offset).append(sampleBytes);
  return w.bytes;
}

// FORM/AIFF (or AIFC) around the given chunks.
inline ByteWriter aiffFile(const std::vector<std::vector<uint8_t>>& chunks,
                           const std::string& formType = "AIFF") {
  ByteWriter body;
  body.text(formType);
  for (const auto& c : chunks) body.append(c);
  ByteWriter w;
  w.text("FORM").u32be(static_cast<uint32_t>(body.bytes.size())).append(body.bytes);
  return w;
}

inline ByteWriter aiffFile(const Pcm& pcm, uint32_t rate = 44100) {
  // Channels must not be 0. Samples left over from an incomplete last frame are not counted here,
  // though SSND still holds them.
  const uint32_t frames = static_cast<uint32_t>(pcm.samples.size() / pcm.channels);
  return aiffFile({iffChunk("COMM", commBody(pcm.channels, frames, pcm.bits, rate)),
                   iffChunk("SSND", ssndBody(pcmBytes(pcm, true)))});
}

}  // namespace fixtures
