// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "params/ParameterInfoRecord.h"

// The engine operation that a parameter row is routed to. The engines route a host or program
// value by the row's route, voice and conversion instead of by a switch over indices.
enum class ParameterRoute : uint8_t {
  Quality,                 // setQuality / getQuality
  GeneralLevel,            // setGeneralLevel / getGeneralLevel
  GeneralSemitones,        // setGeneralSemitones / getGeneralSemitones
  GeneralCents,            // setGeneralCents / getGeneralCents
  GeneralTenths,           // setGeneralTenths / getGeneralTenths
  Switch,                  // setOn(voice) / isOn(voice)
  Level,                   // setFader(voice) / getFader(voice)
  Gap,                     // setNoteLength(voice) / getNoteLength(voice)
  Semitones,               // setSemitones(voice) / getSemitones(voice)
  Cents,                   // setCents(voice) / getCents(voice)
  Tenths,                  // setTenths(voice) / getTenths(voice)
  Speed,                   // setSpeed / getSpeed
  SpeedVariation,          // setFuzz / getFuzz
  TranspositionSemitones,  // the handler's own stored transposition parts
  TranspositionCents,
  TranspositionTenths,
};

// How a float value is converted before it reaches the engine operation (IntegerRule.h).
enum class ValueConversion : uint8_t {
  Unchanged,    // the float as given
  IntegerRule,  // integerRule
  Truncate,     // truncateToInt32
  Gap,          // gapMilliseconds
  Switch,       // value > 0.5
};

// One parameter: its index (the host's parameter id), its key in program texts, its description
// for hosts and its routing. Kind, range and default are what hosts are told; the engine
// operations are not limited to the range.
struct ParameterTableRow {
  int32_t index;
  const char* key;
  const char* name;
  const char* unitLabel;
  uint32_t kind;  // ParameterInfoRecord kind flags
  int32_t minimum;
  int32_t maximum;
  float defaultValue;
  ParameterRoute route;
  int32_t voice;  // string or voice 0..4 for the per-voice routes, otherwise -1
  ValueConversion conversion;
};

// Row builders for the three kinds, so that a table reads like its description.
constexpr ParameterTableRow integerRow(int32_t index, const char* key, const char* name,
                                       const char* unitLabel, int32_t minimum, int32_t maximum,
                                       float defaultValue, ParameterRoute route,
                                       int32_t voice = -1,
                                       ValueConversion conversion = ValueConversion::IntegerRule) {
  return {index, key, name, unitLabel, ParameterInfoRecord::kInteger, minimum, maximum,
          defaultValue, route, voice, conversion};
}

constexpr ParameterTableRow continuousRow(int32_t index, const char* key, const char* name,
                                          const char* unitLabel, float defaultValue,
                                          ParameterRoute route, int32_t voice = -1) {
  return {index, key, name, unitLabel, ParameterInfoRecord::kContinuous, 0, 1, defaultValue,
          route, voice, ValueConversion::Unchanged};
}

constexpr ParameterTableRow switchRow(int32_t index, const char* key, const char* name,
                                      int32_t voice) {
  return {index, key, name, "", ParameterInfoRecord::kSwitch, 0, 1, 0.0f,
          ParameterRoute::Switch, voice, ValueConversion::Switch};
}
