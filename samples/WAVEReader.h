// SPDX-License-Identifier: ISC
#pragma once

#include "samples/AUDIOReader.h"

// RIFF WAVE files of 16- or 24-bit integer PCM, any channel count (channels 0 and 1 are decoded).
class WAVEReader : public AUDIOReader {
public:
  bool readHeader(AudioData& out) override;
  bool readSamples(uint32_t& count, float* first, float* second) override;

  // What a refused fmt chunk holds, as a reason names it ("32-bit float",
  // "24-bit WAVE_FORMAT_EXTENSIBLE").
  static std::string encodingName(uint16_t tag, uint16_t bits);

private:
  bool parseHeader(AudioData& out);
};
