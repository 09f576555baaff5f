// SPDX-License-Identifier: ISC
#include "samples/SPCMIReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>

#include "samples/AudioData.h"
#include "samples/SoundFileLimit.h"
#include "samples/SoundFileOpening.h"

namespace {

// 16-bit samples span -32768/32767 .. 1: the format's scale is 32767, not 32768. A true division
// per sample, so every value is exactly v / 32767.
inline float decode16(const uint8_t* b) {
  const auto v = static_cast<int16_t>(b[0] | (b[1] << 8));
  return static_cast<float>(v) / 32767.0f;
}

// 24-bit samples are signed two's complement scaled by 2^23, so they lie in -1 .. 1 - 2^-23.
inline float decode24(const uint8_t* b) {
  int32_t v = b[0] | (b[1] << 8) | (b[2] << 16);
  if (v & 0x800000) v -= 0x1000000;
  return static_cast<float>(v) / 8388608.0f;
}

// Float samples are taken as they are, except NaN and the infinities: one of them would reach the
// host's output through every level and mix (and spread through a shruti loop's crossfade), so
// it is silence instead. One beyond full scale is held at it (SPCMIReader::kMaxFloatSample),
// and a denormal one, which would make the voice's samples slow to compute, is silence too.
inline float decodeFloat(const uint8_t* b) {
  const uint32_t bits = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                        uint32_t{b[3]} << 24;
  return SPCMIReader::heldFloatSample(std::bit_cast<float>(bits));
}

// Deinterleaves n frames of `channels` samples (1 or 2) into the planes at first and second.
template <int Bytes, float (*Decode)(const uint8_t*)>
void deinterleave(const uint8_t* src, int32_t n, int channels, float* first, float* second) {
  if (channels == 1) {
    for (int32_t i = 0; i < n; ++i, src += Bytes) first[i] = Decode(src);
    return;
  }
  for (int32_t i = 0; i < n; ++i, src += 2 * Bytes) {
    first[i] = Decode(src);
    second[i] = Decode(src + Bytes);
  }
}

}  // namespace

float SPCMIReader::heldFloatSample(float value) {
  if (!std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL) return 0.0f;
  return std::clamp(value, -kMaxFloatSample, kMaxFloatSample);
}

SPCMIReader::SPCMIReader(std::string filePath) : path(std::move(filePath)) {}

SPCMIReader::~SPCMIReader() { close(); }

void SPCMIReader::close() {
  if (file) std::fclose(file);
  file = nullptr;
}

bool SPCMIReader::refuse(SoundFileStatus status, std::string reason) {
  if (result.ok()) result = SoundFileResult::failed(status, std::move(reason));
  return false;
}

bool SPCMIReader::read(AudioData& out) {
  result = SoundFileResult{};
  const bool ok = decode(out);
  if (!ok) refuse(SoundFileStatus::Malformed, "malformed SPCMI file");
  close();
  if (ok) {
    out.loaded = true;
  } else {
    out.clear();
  }
  return ok;
}

bool SPCMIReader::headerIsUsable() {
  if (channels != 1 && channels != 2) {
    return refuse(SoundFileStatus::Unsupported, std::to_string(channels) + " channels");
  }
  if (bytesPerSample < 2 || bytesPerSample > 4) {
    return refuse(SoundFileStatus::Unsupported,
                  std::to_string(bytesPerSample) + " bytes per sample");
  }
  if (frames < 0 || dataStart < 0) return false;
  // A rate that is not a positive number would make every pitch computation meaningless.
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0f) return false;
  std::string tooLong =
      soundFileLengthFailure(static_cast<uint64_t>(frames), static_cast<uint64_t>(channels));
  if (!tooLong.empty()) return refuse(SoundFileStatus::TooLong, std::move(tooLong));
  if (int64_t{frames} * channels > std::numeric_limits<int32_t>::max()) return false;
  // The file must hold every sample the header declares, so nothing is allocated for data that
  // is not there and no frame is taken from outside what was read.
  const uint64_t size = fileSize;
  const uint64_t needed = uint64_t{static_cast<uint32_t>(frames)} * frameBytes();
  return size >= static_cast<uint64_t>(dataStart) && size - dataStart >= needed;
}

bool SPCMIReader::decode(AudioData& out) {
  file = openSoundFileStream(path.c_str(), fileSize, result);
  if (!file) {
    // The trace of a file that cannot be opened, as this reader has always written it; a file
    // that opened but is not a regular one says so in the result only.
    if (result.status != SoundFileStatus::NotRegular) std::perror("Details");
    return false;
  }
  // The six numbers must all be there: with the data start missing the header text itself would
  // be decoded as samples. The name is not used and may be absent.
  const int scanned =
      std::fscanf(file, "ver=%d,ch=%d,bps=%d,sr=%g,frames=%d,dataStart=%d,name=%30s\n", &version,
                  &channels, &bytesPerSample, &sampleRate, &frames, &dataStart, name);
  if (scanned < 6) return false;
  if (!headerIsUsable()) return false;
  if (fseeko(file, static_cast<off_t>(dataStart), SEEK_SET) != 0) return false;

  cache.reset(new (std::nothrow) uint8_t[size_t{frameBytes()} * kCacheFrames]);
  if (!cache) return refuse(SoundFileStatus::NoMemory, "out of memory");
  const int32_t firstFill = std::min(frames, kCacheFrames);
  const size_t got = std::fread(cache.get(), frameBytes(), static_cast<size_t>(firstFill), file);
  firstCachedFrame = 0;
  framesCached = static_cast<int32_t>(got);
  cacheValid = got > 0;
  fileFrame = framesCached;
  // The size was checked, so a short read means the file changed or failed under us.
  if (framesCached < firstFill) return false;

  out.sampleRate = sampleRate;
  if (!out.allocate(channels, frames)) return refuse(SoundFileStatus::NoMemory, "out of memory");

  // 64-bit, so stepping past the last block of a file near 2^31 frames cannot overflow.
  for (int64_t piece = 0; piece < frames; piece += kCacheFrames) {
    const auto start = static_cast<int32_t>(piece);
    const int32_t n = std::min(kCacheFrames, frames - start);
    if (!cacheFrames(start, n)) return false;
    convertPiece(out, start, n);
  }
  return true;
}

bool SPCMIReader::cacheFrames(int32_t start, int32_t n) {
  const auto covers = [&] {
    return cacheValid && firstCachedFrame <= start &&
           int64_t{firstCachedFrame} + framesCached >= int64_t{start} + n;
  };
  if (covers()) return true;
  if (fileFrame != start) {
    const int64_t move = (int64_t{start} - fileFrame) * frameBytes();
    if (fseeko(file, static_cast<off_t>(move), SEEK_CUR) != 0) return false;
    fileFrame = start;
  }
  const int32_t want = std::min(kCacheFrames, frames - start);
  const size_t got = std::fread(cache.get(), frameBytes(), static_cast<size_t>(want), file);
  if (got < static_cast<size_t>(want)) {
    // The file shrank or failed under us: its position within a frame is unknown now.
    cacheValid = false;
    return false;
  }
  firstCachedFrame = start;
  framesCached = static_cast<int32_t>(got);
  cacheValid = true;
  fileFrame = start + framesCached;
  return covers();
}

void SPCMIReader::convertPiece(const AudioData& out, int32_t start, int32_t n) const {
  const uint8_t* src = cache.get() + size_t(start - firstCachedFrame) * frameBytes();
  float* first = (channels == 1 ? out.firstChannel : out.left) + start;
  float* second = out.right + start;
  switch (bytesPerSample) {
    case 2: deinterleave<2, decode16>(src, n, channels, first, second); break;
    case 3: deinterleave<3, decode24>(src, n, channels, first, second); break;
    default: deinterleave<4, decodeFloat>(src, n, channels, first, second); break;
  }
}
