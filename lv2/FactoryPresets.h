// SPDX-License-Identifier: ISC
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lv2/DronePluginKinds.h"
#include "params/ParameterTable.h"
#include "lv2/SoundFileStateValues.h"

// The factory programs as complete presets: each program applied to a fresh engine of its
// family, so a preset carries every parameter (not only the lines its program text has) as the
// engine then holds it, the sound files the program names and the note its samples sound Sa at.
// Computed once per family and process, without decoding any sample; read-only afterwards, so
// any thread may read them.
struct FactoryPreset {
  std::string name;
  std::array<float, kLargestParameterCount> values{};  // engine units, by parameter index
  std::array<std::optional<std::string>, kSoundFileSlots> files;  // slots the program names
  int32_t saNote = 0;  // MIDI note of the untuned Sa
};

const std::vector<FactoryPreset>& factoryPresets(DroneFamily family);
