// SPDX-License-Identifier: ISC
#include "tests/resources/BuiltInSampleFiles.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "samples/SPCMIReader.h"

namespace builtin {

const std::vector<Expected>& expected() {
  // The exponents count semitones from A4: 17 below gives E at about 164.81 Hz, 16 gives F at
  // 174.61 and 14 gives G at 196.00.
  static const std::vector<Expected> all = {
      {"Pancham-20040724-Sa", 130.81, false},
      {"Pancham-20040724-SaSoft", 130.81, false},
      {"Note-Acc-3-E-440", 440.0 * std::pow(2.0, -17.0 / 12.0), true},
      {"Note-Acc-3-F-440", 440.0 * std::pow(2.0, -16.0 / 12.0), true},
      {"Note-Acc-3-G-440", 440.0 * std::pow(2.0, -14.0 / 12.0), true},
  };
  return all;
}

std::string resourceFolder() {
  // Another set of samples (an earlier generator's, say) can be measured the same way.
  const char* other = std::getenv("DRONES_BUILT_IN_SAMPLES_DIR");
  // An empty variable counts as unset.
  return other && *other ? other : DRONES_BUNDLE_RESOURCES;
}

const AudioData* load(const std::string& name) {
  static std::map<std::string, std::unique_ptr<AudioData>> cache;
  // A first request creates a null slot, which is filled only when the read succeeds, so a failed
  // name is tried again on the next call. The map keeps ownership, and returned pointers stay
  // valid as it grows.
  auto& slot = cache[name];
  if (!slot) {
    auto data = std::make_unique<AudioData>();
    SPCMIReader reader(resourceFolder() + "/" + name + ".spcmi");
    if (reader.read(*data)) slot = std::move(data);
  }
  return slot.get();
}

std::vector<float> channel(const AudioData& data, int index) {
  // Any index but 0 means the right channel.
  const float* p = index == 0 ? data.left : data.right;
  return {p, p + data.frames};
}

}  // namespace builtin
