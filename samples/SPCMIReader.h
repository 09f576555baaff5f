// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "samples/SoundFileStatus.h"

struct AudioData;

// Reader of the program's own sample format, SPCMI: one text header line
//   ver=<int>,ch=<int>,bps=<int>,sr=<float>,frames=<int>,dataStart=<int>,name=<word>\n
// and, from byte dataStart on, frames x ch interleaved samples of bps bytes, least significant
// byte first: 2 = signed 16-bit integer, 3 = signed 24-bit integer, 4 = IEEE 754 32-bit float
// (a NaN, infinite or denormal sample reads as 0, one beyond +-kMaxFloatSample as that bound).
// The file is read in blocks of 16,384 frames through a cache. One reader serves one load.
class SPCMIReader {
public:
  static constexpr int32_t kCacheFrames = 16384;
  // The largest magnitude of a float sample: full scale, the loudest an integer file holds.
  // Louder ones, held here, would overflow the interpolation and the mix or, merely large,
  // sound far above anything a valid file gives.
  static constexpr float kMaxFloatSample = 1.0f;
  // A float sample as a record may hold it: NaN, infinite and denormal values are silence, one
  // beyond +-kMaxFloatSample is that bound. The other float decoders hold theirs the same way.
  static float heldFloatSample(float value);

  explicit SPCMIReader(std::string filePath);
  virtual ~SPCMIReader();
  SPCMIReader(const SPCMIReader&) = delete;
  SPCMIReader& operator=(const SPCMIReader&) = delete;

  // Decodes the whole file into `out`, one plane per channel, and closes it again. False when
  // the file cannot be opened ("Details:" and the system's reason go to stderr) or is not a
  // regular file, its header is unusable, it holds fewer sample bytes than the header declares,
  // it is longer than kMaxSoundFileSamples, or memory runs out; `out` is then left cleared.
  bool read(AudioData& out);

  // Why the last read failed; status Loaded after a success.
  const SoundFileResult& lastResult() const { return result; }

private:
  bool decode(AudioData& out);
  bool headerIsUsable();
  bool refuse(SoundFileStatus status, std::string reason);
  // Makes the cache hold frames start .. start + n - 1, reading the file when it does not.
  bool cacheFrames(int32_t start, int32_t n);
  void convertPiece(const AudioData& out, int32_t start, int32_t n) const;
  void close();

  uint32_t frameBytes() const { return static_cast<uint32_t>(bytesPerSample * channels); }

  std::FILE* file = nullptr;
  uint64_t fileSize = 0;
  std::string path;
  SoundFileResult result;
  char name[31] = {};

  // Header values, as scanned.
  int version = 0;
  int channels = 0;
  int bytesPerSample = 0;
  float sampleRate = 0.0f;
  int frames = 0;
  int dataStart = 0;

  std::unique_ptr<uint8_t[]> cache;  // kCacheFrames frames of frameBytes() bytes
  int32_t firstCachedFrame = 0;
  int32_t framesCached = 0;
  bool cacheValid = false;
  int32_t fileFrame = 0;  // the frame at which the file stands
};
