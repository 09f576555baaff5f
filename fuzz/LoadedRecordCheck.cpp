// SPDX-License-Identifier: ISC
#include "fuzz/LoadedRecordCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborts at the first broken rule of a loaded record. The order matters: the counts are settled
// before the pointers computed from them, and the array is known to exist before its samples are
// read.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "loaded record: %s\n", what);
  std::abort();
}

}  // namespace

void checkLoadedRecord(const AudioData& r, size_t fileSize) {
  require(r.loaded, "not marked loaded");
  require(r.channels >= 1 && r.frames >= 0, "channel or frame count out of range");
  require(r.channelStride == r.frames, "channel stride differs from the frame count");
  // Multiplied in 64 bits, so large counts cannot overflow into a false match.
  require(int64_t{r.frames} * r.channels == r.sampleCount, "sample count is not frames x channels");
  require(static_cast<uint64_t>(r.sampleCount) <= fileSize / 2, "more samples than the file holds");
  require(r.data != nullptr, "no sample array");
  require(r.firstChannel == r.data.get() && r.left == r.data.get(), "channel 0 not at the array");
  // A mono record has both pointers on the same plane.
  require(r.right == (r.channels > 1 ? r.data.get() + r.frames : r.data.get()),
          "channel 1 not one plane after channel 0");
  for (int32_t i = 0; i < r.sampleCount; ++i) require(std::isfinite(r.data[i]), "sample not finite");
}
