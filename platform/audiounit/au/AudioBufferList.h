// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Audio handed to and from a render call: one buffer per channel (the non-interleaved layout),
// each of 32-bit floats. The list has room for kMaxBuffers buffers; numberBuffers of them count.
struct AudioBuffer {
  uint32_t numberChannels = 1;
  uint32_t dataByteSize = 0;  // bytes of audio at data
  void* data = nullptr;
};

struct AudioBufferList {
  static constexpr uint32_t kMaxBuffers = 8;

  uint32_t numberBuffers = 0;
  AudioBuffer buffers[kMaxBuffers];

  // The floats of buffer `index`, or null past numberBuffers.
  float* channel(uint32_t index) const {
    return index < numberBuffers && index < kMaxBuffers ? static_cast<float*>(buffers[index].data)
                                                        : nullptr;
  }
};
