// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "params/ParameterTable.h"

// The four plug-ins of the bundle: the tampura and the shruti box, each as an instrument and as
// an effect that adds the drone to the audio passing through.
enum class DroneFamily : uint8_t { Tampura, Shruti };

struct DronePluginKind {
  const char* uri;
  const char* name;       // the host's plug-in name
  DroneFamily family;
  bool effect;
  const char* fileStem;   // "<stem>.ttl" and "presets/<stem>.ttl" in the bundle
};

std::span<const DronePluginKind> dronePluginKinds();

// The kind with this URI, or null.
const DronePluginKind* findDronePluginKind(std::string_view uri);

// The table of a family's engine parameters.
const ParameterTable& parameterTableOf(DroneFamily family);

// The order of the ports: one control input per engine parameter, its port index the
// parameter's index, then the message ports, the audio, and the controls of the LV2 port's own
// (after the audio, so that the ports the first versions had keep their indices).
struct DronePortLayout {
  uint32_t parameterCount;
  bool effect;
  bool tampura;

  static DronePortLayout of(const DronePluginKind& kind);

  uint32_t control() const { return parameterCount; }  // atom input: patch, MIDI, time:Position
  uint32_t notify() const { return parameterCount + 1; }   // atom output: patch:Set
  uint32_t outLeft() const { return parameterCount + 2; }
  uint32_t outRight() const { return parameterCount + 3; }
  uint32_t inLeft() const { return parameterCount + 4; }   // effects only
  uint32_t inRight() const { return parameterCount + 5; }
  uint32_t saNote() const { return audioEnd(); }         // MIDI note of Sa
  uint32_t a4() const { return audioEnd() + 1; }         // the reference A4, Hz
  uint32_t tempoSync() const { return audioEnd() + 2; }  // tampura only: the cycle on the beat
  // After those, so that every earlier index stays: the host's bypass switch, the MIDI channel,
  // each string's swara, the intonation, Find Sa, the pluck variation.
  uint32_t enabled() const { return ownEnd(); }          // the host's bypass switch (lv2:enabled)
  uint32_t midiChannel() const { return ownEnd() + 1; }  // instruments only: 0 all, 1-16
  uint32_t swara(uint32_t voice) const { return swaraStart() + voice; }  // voice 0 ... 4
  uint32_t intonation() const { return swaraStart() + kSwaraPorts; }
  uint32_t findSa() const { return intonation() + 1; }  // effects only: Sa from the input
  uint32_t pluckVariation() const { return intonation() + (effect ? 2u : 1u); }  // tampura, %
  uint32_t portCount() const { return pluckVariation() + (tampura ? 1u : 0u); }

  static constexpr uint32_t kSwaraPorts = 5;

private:
  // The end of the controls the first LV2 versions had; later ones follow.
  uint32_t ownEnd() const { return audioEnd() + (tampura ? 3u : 2u); }
  uint32_t audioEnd() const { return parameterCount + (effect ? 6u : 4u); }
  uint32_t swaraStart() const { return enabled() + (effect ? 1u : 2u); }
};
