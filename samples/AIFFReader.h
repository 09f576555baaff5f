// SPDX-License-Identifier: ISC
#pragma once

#include "samples/AUDIOReader.h"

// AIFF and AIFC files of 16- or 24-bit integer PCM: big-endian, or little-endian when the AIFC
// compression type is "sowt".
class AIFFReader : public AUDIOReader {
public:
  bool readHeader(AudioData& out) override;
  bool readSamples(uint32_t& count, float* first, float* second) override;

  // The 80-bit IEEE 754 extended float of the common chunk's sample rate.
  static double extendedToDouble(const uint8_t (&bytes)[10]);

protected:
  bool littleEndian = false;

private:
  bool parseHeader(AudioData& out);
};
