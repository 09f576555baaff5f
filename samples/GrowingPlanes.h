// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

// One or two channel planes that grow as a decoder delivers frames, so that what a load holds
// follows the frames a file truly decodes to, whatever its header declares. Loader thread.
class GrowingPlanes {
public:
  explicit GrowingPlanes(int planeCount) : planes(planeCount) {}

  // Room for at least `frames` frames in every plane, growing by doubling but never beyond
  // `bound` (frames <= bound); the frames held so far are kept. False when memory runs out.
  bool reserve(uint64_t frames, uint64_t bound);

  float* plane(int index) { return data[index].get(); }
  int count() const { return planes; }

private:
  int planes;
  uint64_t capacity = 0;
  uint64_t held = 0;  // the frames of the last reserve, which the next growth copies over
  std::unique_ptr<float[]> data[2];
};
