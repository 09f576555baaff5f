#pragma once

#include "AUDIOReader.h"

// RIFF WAVE files of 16- or 24-bit integer PCM, any channel count (channels 0 and 1 are decoded).
class WAVEReader : public AUDIOReader {
public:
  bool readHeader(AudioData& out) override;
  bool readSamples(uint32_t& count, float* first, float* second) override;
};
