// SPDX-License-Identifier: ISC
#include "samples/GrowingPlanes.h"

#include <algorithm>
#include <cstring>
#include <new>

// Enlarges the planes by copying the held frames into bigger blocks.
bool GrowingPlanes::reserve(uint64_t frames, uint64_t bound) {
  if (frames > capacity) {
    // Capacity 1000, request 1001, bound 1500: min(max(1001, 2000), 1500) = 1500.
    const uint64_t next = std::min(std::max(frames, capacity * 2), bound);
    for (int p = 0; p < planes; ++p) {
      std::unique_ptr<float[]> grown(new (std::nothrow) float[static_cast<size_t>(next)]);
      if (!grown) return false;
      if (held > 0) {
        std::memcpy(grown.get(), data[p].get(), static_cast<size_t>(held) * sizeof(float));
      }
      data[p] = std::move(grown);
    }
    // Raised only after every plane has grown, so a failure halfway never overstates a plane.
    capacity = next;
  }
  held = frames;
  return true;
}
