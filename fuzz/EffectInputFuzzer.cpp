// SPDX-License-Identifier: ISC
// dronehost's effect input on arbitrary bytes, through the code dronehost runs. The reader opens
// the bytes as a sound file and counts the frames they decode, then delivers exactly those, every
// sample a number within full scale. Then `render -c <effect> -i FILE` runs over it: as long as
// the input decodes when that is short (else for 0.05 s), every output sample finite and the
// render as long as the count. The bundle is the fuzz target's own copy (FuzzBundle.h).
//
// Input: one byte, whose low bit chooses the effect, then the sound file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzBundle.h"
#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"
#include "host/AudioFileReader.h"
#include "host/DroneSession.h"
#include "host/HostFailure.h"
#include "host/HostOptions.h"

namespace {

using dronehost::ComponentKind;

// The frames the reader's delivery is checked over, and the longest input rendered whole: more
// would make a run slow (a few kilobytes of FLAC can hold minutes of silence).
constexpr int64_t kCheckedFrames = int64_t{1} << 18;
constexpr int64_t kRenderedWhole = 24000;
constexpr size_t kBlock = 512;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "effect_input: %s\n", what.c_str());
  std::abort();
}

// The frames the input decodes, up to kCheckedFrames + 1, after reading them all once as the
// render would; -1 when the reader refuses the input.
int64_t checkedDelivery(const std::string& path) {
  try {
    dronehost::AudioFileReader reader(path, 0);
    const int64_t frames = reader.countFrames(kCheckedFrames + 1);
    if (frames < 1 || frames > kCheckedFrames + 1) fail("a count beyond its limit");
    std::vector<float> left(kBlock), right(kBlock);
    float* planes[] = {left.data(), right.data()};
    int64_t delivered = 0;
    for (int64_t at = 0; at < std::min(frames, kCheckedFrames) + 1; at += kBlock) {
      const size_t got = reader.read(planes, kBlock);
      if (got > kBlock) fail("more frames than asked for");
      delivered += static_cast<int64_t>(got);
      for (int c = 0; c < reader.channels(); ++c) {
        for (float s : c == 0 ? left : right) {
          if (!std::isfinite(s) || std::fabs(s) > 1.0f) fail("a sample beyond full scale");
        }
      }
    }
    if (frames <= kCheckedFrames && delivered != frames) {
      fail("read " + std::to_string(delivered) + " frames of " + std::to_string(frames) +
           " counted");
    }
    return frames;
  } catch (const dronehost::HostFailure&) {
    return -1;  // refused: dronehost reports it and stops
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The bundle's library is loaded before fuzzing starts, so its coverage counts from the first
  // input.
  if (!saveFuzzSampleFiles(FuzzWorkDir::get().path())) std::abort();
  fuzzBundle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = FuzzWorkDir::get().write("input", data + 1, size - 1);
  if (path.empty()) return 0;
  const int64_t frames = checkedDelivery(path);
  if (frames < 0) return 0;

  dronehost::HostOptions options;
  options.component = data[0] & 1 ? ComponentKind::ShrutiEffect : ComponentKind::TampuraEffect;
  options.componentGiven = true;
  options.bundle = fuzzBundle();
  options.input = path;
  options.quiet = true;
  if (frames > kRenderedWhole) options.duration = 0.05;
  int64_t rendered = 0;
  try {
    dronehost::renderDrone(options, [&rendered](const float* left, const float* right, size_t n) {
      for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) fail("sample not finite");
      }
      rendered += static_cast<int64_t>(n);
    });
  } catch (const dronehost::HostFailure& failure) {
    fail(std::string("an input the reader took was refused: ") + failure.what());
  }
  if (!options.duration && rendered != frames) {
    fail("rendered " + std::to_string(rendered) + " frames of an input of " +
         std::to_string(frames));
  }
  return 0;
}
