// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>

#include "params/ParameterTableRow.h"

// Levels as a user reads them: decibels on the editor's scale (6 dB per doubling, so the faders'
// top level 2.0 reads +6 dB and unity 0 dB), for front ends whose controls show decibels while
// the engines take linear factors. At or below the floor a level is silence.
inline constexpr float kLevelFloorDecibels = -90.0f;
inline constexpr float kLevelTopDecibels = 6.0f;
inline constexpr float kDecibelsPerDecade = 19.931568f;  // 6 / log10(2)

// A parameter row whose value is a level (a string's or the general level).
inline bool isLevelRoute(ParameterRoute route) {
  return route == ParameterRoute::Level || route == ParameterRoute::GeneralLevel;
}

// The linear factor of a level in decibels, clamped to the floor (silence, also for NaN) and the
// top.
inline float levelFromDecibels(float decibels) {
  if (!(decibels > kLevelFloorDecibels)) return 0.0f;
  const float clamped = decibels < kLevelTopDecibels ? decibels : kLevelTopDecibels;
  return std::pow(10.0f, clamped / kDecibelsPerDecade);
}

// The decibels of a linear factor, kept within the floor and the top. Where a float in decibels
// converts back to exactly the factor, that one is chosen (0.5, 0.38, ...), so that values
// written as decibels (presets, defaults) mostly reach the engine unchanged; otherwise they are
// within a few millionths.
inline float decibelsFromLevel(float level) {
  if (!(level > 0.0f)) return kLevelFloorDecibels;
  const float decibels = kDecibelsPerDecade * std::log10(level);
  if (!(decibels > kLevelFloorDecibels)) return kLevelFloorDecibels;
  if (!(decibels < kLevelTopDecibels)) return kLevelTopDecibels;
  // The nearest float whose level is the factor itself, a few steps either way at most.
  float below = decibels, above = decibels;
  for (int step = 0; step < 8; ++step) {
    if (levelFromDecibels(below) == level) return below;
    if (levelFromDecibels(above) == level) return above;
    below = std::nextafter(below, kLevelFloorDecibels);
    above = std::nextafter(above, kLevelTopDecibels);
  }
  return decibels;
}

// A parameter's value for a front end that shows levels in decibels, and back: the level rows
// convert, every other row passes as it is.
inline float decibelValueOfParameter(const ParameterTableRow& row, float engineValue) {
  return isLevelRoute(row.route) ? decibelsFromLevel(engineValue) : engineValue;
}
inline float parameterValueOfDecibelValue(const ParameterTableRow& row, float shownValue) {
  return isLevelRoute(row.route) ? levelFromDecibels(shownValue) : shownValue;
}
