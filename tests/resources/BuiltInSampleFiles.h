// SPDX-License-Identifier: ISC
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "samples/AudioData.h"

// The generated built-in samples as the program's own reader decodes them, read once per test
// process from the build's bundle resources.
namespace builtin {

struct Expected {
  std::string name;
  double pitchHz;
  bool loops;  // a reed note, played as a loop
};

// The five samples with the notes they must sound (A4 = 440 Hz).
const std::vector<Expected>& expected();

// The decoded file "<name>.spcmi", or null when it is missing or unreadable.
const AudioData* load(const std::string& name);

// The build's bundle resources, or the folder DRONES_BUILT_IN_SAMPLES_DIR names.
std::string resourceFolder();

// One channel as a vector.
std::vector<float> channel(const AudioData& data, int index);

}  // namespace builtin
