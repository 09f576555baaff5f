// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/StreamFormat.h"

#include <cmath>

// Builds the one sample layout units accept and tests a given format against it; canonical() fills
// in rate and channel count without checking them, so isCanonical() has to judge the result.
StreamFormat StreamFormat::canonical(double rate, uint32_t channels) {
  StreamFormat format;
  format.sampleRate = rate;
  format.channelsPerFrame = channels;
  return format;
}

bool StreamFormat::isCanonical() const {
  // The packed flag is not among the required ones, so a format without it still passes.
  const uint32_t required = kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved;
  return formatID == kAudioFormatLinearPCM && (formatFlags & required) == required &&
         (formatFlags & kAudioFormatFlagIsBigEndian) == 0 && bitsPerChannel == 32 &&
         bytesPerFrame == 4 && bytesPerPacket == 4 && framesPerPacket == 1 &&
         channelsPerFrame >= 1 && channelsPerFrame <= kMaxChannels && std::isfinite(sampleRate) &&
         sampleRate > 0.0;
}
