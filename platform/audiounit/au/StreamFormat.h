// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/audiounit/au/AudioBufferList.h"

inline constexpr uint32_t kAudioFormatLinearPCM = 0x6C70636D;  // 'lpcm'
inline constexpr uint32_t kAudioFormatFlagIsFloat = 1u << 0;
inline constexpr uint32_t kAudioFormatFlagIsBigEndian = 1u << 1;
inline constexpr uint32_t kAudioFormatFlagIsPacked = 1u << 3;
inline constexpr uint32_t kAudioFormatFlagIsNonInterleaved = 1u << 5;

// The audio format of an input or output element.
struct StreamFormat {
  static constexpr uint32_t kMaxChannels = AudioBufferList::kMaxBuffers;
  static constexpr uint32_t kCanonicalFlags =
      kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;

  double sampleRate = 44100.0;
  uint32_t formatID = kAudioFormatLinearPCM;
  uint32_t formatFlags = kCanonicalFlags;
  uint32_t bytesPerPacket = 4;
  uint32_t framesPerPacket = 1;
  uint32_t bytesPerFrame = 4;  // of one channel's buffer
  uint32_t channelsPerFrame = 2;
  uint32_t bitsPerChannel = 32;

  // 32-bit float channels in buffers of their own, the only format units take.
  static StreamFormat canonical(double sampleRate, uint32_t channels);

  // True for canonical formats of 1 to kMaxChannels channels at a finite, positive sample rate.
  bool isCanonical() const;

  bool operator==(const StreamFormat&) const = default;
};
