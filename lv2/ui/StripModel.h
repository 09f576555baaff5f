// SPDX-License-Identifier: ISC
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lv2/DronePluginKinds.h"
#include "lv2/OwnControls.h"
#include "lv2/SoundFileStateValues.h"

struct FactoryPreset;

// The controls of the musician's strip.
enum class StripControl : int32_t { SaNote, A4, Quality, TempoSync, Variation };
inline constexpr int32_t kStripControlCount = 5;

// The index of the port with `symbol` in the plug-in's own layout: an engine parameter by its
// key, or one of the LV2 port's own controls; nothing for any other symbol.
std::optional<uint32_t> ownPortIndex(const DronePluginKind& kind, const char* symbol);

// What the strip shows and writes: the ports it controls, the values the host reports for every
// port, and what MIDI chose (the plug-in's reports: -1 when nothing). The Sa shown is the one
// that sounds, MIDI's when it chose one; the preset is the factory program MIDI chose or else
// the one every port and sound file matches. UI thread.
class StripModel {
public:
  // indexOf(symbol): the port's index, nothing when the plug-in has none. `initial`: the
  // parameter ports' values (levels in decibels) until the host reports them.
  StripModel(const DronePluginKind& kind,
             const std::function<std::optional<uint32_t>(const char*)>& indexOf,
             const float* initial, std::function<void(uint32_t, float)> writePort,
             std::function<void()> releaseMidiSa = {});

  DroneFamily family() const { return family_; }
  bool has(StripControl control) const { return port(control).index.has_value(); }
  float value(StripControl control) const;
  // One step up (direction 1) or down (-1), a small one when `fine`, held to the port's range,
  // written to the port; a switch flips whatever the direction. Nothing without the port.
  void step(StripControl control, int32_t direction, bool fine);

  void portChanged(uint32_t index, float value);
  void soundFileChanged(int32_t slot, const std::string& name);
  void midiSaNoteChanged(int32_t note) { midiSaNote = note; }
  void midiProgramChanged(int32_t program) { midiProgram = program; }

  // The current factory program's index, nothing when the ports match none.
  std::optional<size_t> currentPreset() const;

private:
  struct Port {
    std::optional<uint32_t> index;
    float minimum, maximum, step, fineStep;
  };
  const Port& port(StripControl control) const {
    return ports[static_cast<size_t>(control)];
  }
  float portValue(uint32_t index) const { return index < values.size() ? values[index] : 0.0f; }
  bool matches(const FactoryPreset& preset) const;

  DroneFamily family_;
  DronePortLayout layout;
  std::array<Port, kStripControlCount> ports{};
  std::vector<float> values;  // by port index, as the host reports them
  std::array<std::optional<std::string>, kSoundFileSlots> files;  // nothing until reported
  std::function<void(uint32_t, float)> writePort_;
  std::function<void()> releaseMidiSa_;  // tells the plug-in that Sa is the port's again
  int32_t midiSaNote = -1;
  int32_t midiProgram = -1;
};
