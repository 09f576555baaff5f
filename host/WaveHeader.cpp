// SPDX-License-Identifier: ISC
#include "host/WaveHeader.h"

namespace dronehost {
namespace {

constexpr int kChannels = 2;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint32_t kUnknown32 = 0xFFFFFFFF;  // a 32-bit size that RF64's ds64 chunk holds

// Low byte first, whatever the byte order of the machine: 0x1234 goes out as 34 12. put32 and
// put64 build on this, low half first.
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xFFFF));
  put16(out, static_cast<uint16_t>(v >> 16));
}

void put64(std::string& out, uint64_t v) {
  put32(out, static_cast<uint32_t>(v & 0xFFFFFFFF));
  put32(out, static_cast<uint32_t>(v >> 32));
}

}  // namespace

int waveFrameBytes(SampleFormat format) {
  switch (format) {
    case SampleFormat::Float32: return kChannels * 4;
    case SampleFormat::Pcm24: return kChannels * 3;
    case SampleFormat::Pcm16: return kChannels * 2;
  }
  return 0;
}

std::string waveHeader(int sampleRate, SampleFormat format, int64_t frames, bool rf64) {
  const bool isFloat = format == SampleFormat::Float32;
  const auto blockAlign = static_cast<uint16_t>(waveFrameBytes(format));
  // Widened to 64 bits before the multiplication, so a data size past 4 GB does not wrap.
  const auto dataBytes = static_cast<uint64_t>(frames) * blockAlign;
  const uint32_t fmtBytes = isFloat ? 18 : 16;
  const uint32_t factBytes = isFloat ? 12 : 0;
  // An 8-byte chunk header, then three 64-bit values and one 32-bit count, 28 bytes in all.
  const uint32_t ds64Bytes = rf64 ? 8 + 28 : 0;
  // "WAVE", the chunks before the data, the data chunk's header, the samples.
  const uint64_t riffBytes = 4 + ds64Bytes + (8 + fmtBytes) + factBytes + 8 + dataBytes;

  // For 100 frames of Pcm16, blockAlign is 4, dataBytes 400 and riffBytes 4 + 24 + 8 + 400 = 436:
  // the 44 header bytes and the samples, less the 8 bytes of the outer tag and size.
  std::string out;
  out += rf64 ? "RF64" : "RIFF";
  put32(out, rf64 ? kUnknown32 : static_cast<uint32_t>(riffBytes));
  out += "WAVE";
  if (rf64) {
    out += "ds64";
    put32(out, 28);
    put64(out, riffBytes);
    put64(out, dataBytes);
    put64(out, static_cast<uint64_t>(frames));
    put32(out, 0);  // no table of other chunk sizes
  }
  out += "fmt ";
  put32(out, fmtBytes);
  put16(out, isFloat ? kFormatFloat : kFormatPcm);
  put16(out, kChannels);
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
  put16(out, blockAlign);
  // Bits per sample: Pcm24 has a blockAlign of 6, and 8 * 6 / 2 gives 24.
  put16(out, static_cast<uint16_t>(8 * blockAlign / kChannels));
  if (isFloat) {
    put16(out, 0);  // no extension follows
    out += "fact";
    put32(out, 4);
    put32(out, rf64 ? kUnknown32 : static_cast<uint32_t>(frames));
  }
  out += "data";
  put32(out, rf64 ? kUnknown32 : static_cast<uint32_t>(dataBytes));
  return out;
}

}  // namespace dronehost
