#pragma once

#include <cstdint>

#include "au/AudioUnitTypes.h"

// The host parameters that the views write, by the numbers both families share; the string
// pitches and the tampura's timing have their own numbers (ViewFamilies.h).
namespace view_parameters {

inline constexpr int32_t kStringCount = 5;

inline constexpr AudioUnitParameterID kQuality = 0;
inline constexpr AudioUnitParameterID kGeneralLevel = 1;
inline constexpr AudioUnitParameterID kGeneralSemitones = 2;
inline constexpr AudioUnitParameterID kGeneralCents = 3;
inline constexpr AudioUnitParameterID kGeneralTenths = 4;
inline constexpr AudioUnitParameterID kFirstSwitch = 5;   // + string
inline constexpr AudioUnitParameterID kFirstLevel = 10;   // + string

// Tampura only.
inline constexpr AudioUnitParameterID kFirstGap = 15;  // + string
inline constexpr AudioUnitParameterID kSpeed = 35;
inline constexpr AudioUnitParameterID kFuzz = 36;

// The parameter of a string's value: `first` + string; nothing for an index outside 0 to 4,
// which has no parameter of its group.
inline bool stringParameter(AudioUnitParameterID first, int32_t stringIndex,
                            AudioUnitParameterID& id) {
  if (stringIndex < 0 || stringIndex >= kStringCount) return false;
  id = first + static_cast<AudioUnitParameterID>(stringIndex);
  return true;
}

}  // namespace view_parameters
