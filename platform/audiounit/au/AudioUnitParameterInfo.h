// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>

#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/corefoundation/cf/String.h"

using AudioUnitParameterUnit = uint32_t;
using AudioUnitParameterOptions = uint32_t;

inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Generic = 0;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Indexed = 1;  // value strings
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Boolean = 2;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Percent = 3;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Seconds = 4;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Hertz = 8;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Cents = 9;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Decibels = 13;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_LinearGain = 14;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Milliseconds = 24;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_CustomUnit = 26;  // unitName

inline constexpr AudioUnitParameterOptions kAudioUnitParameterFlag_HasCFNameString = 1u << 27;
inline constexpr AudioUnitParameterOptions kAudioUnitParameterFlag_IsReadable = 1u << 30;
inline constexpr AudioUnitParameterOptions kAudioUnitParameterFlag_IsWritable = 1u << 31;

// The description of one parameter, as a unit's GetParameterInfo fills it in.
struct AudioUnitParameterInfo {
  static constexpr size_t kNameBytes = 52;

  char name[kNameBytes] = {};  // UTF-8, zero-terminated
  cf::String unitName;         // with kAudioUnitParameterUnit_CustomUnit
  uint32_t clumpID = 0;
  cf::String cfNameString;     // with kAudioUnitParameterFlag_HasCFNameString
  AudioUnitParameterUnit unit = kAudioUnitParameterUnit_Generic;
  AudioUnitParameterValue minValue = 0.0f;
  AudioUnitParameterValue maxValue = 0.0f;
  AudioUnitParameterValue defaultValue = 0.0f;
  AudioUnitParameterOptions flags = 0;

  // Gives `text` as the name string (adding kAudioUnitParameterFlag_HasCFNameString) and copies
  // it into `name`, cut to the characters that fit.
  void SetName(const cf::String& text);
};
