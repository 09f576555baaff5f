// SPDX-License-Identifier: ISC
#pragma once

#include "params/LevelDecibels.h"
#include "params/ParameterTableRow.h"
#include "params/SaTuning.h"

// The range each control port declares (lv2:minimum, lv2:maximum), in port units. The Turtle
// writes these, and the plug-in holds what a host hands it to them, as hosts that keep to the
// declaration do themselves.
struct PortRange {
  float minimum;
  float maximum;

  // The value within the range; NaN as it is, which the engines' conversions take as 0.
  constexpr float hold(float value) const {
    return value < minimum ? minimum : value > maximum ? maximum : value;
  }
};

// A parameter's port: levels in decibels from the floor of silence to the top, any other row
// the range of its table (0 to 1 for the continuous ones).
inline PortRange portRangeOf(const ParameterTableRow& row) {
  if (isLevelRoute(row.route)) return {kLevelFloorDecibels, kLevelTopDecibels};
  return {static_cast<float>(row.minimum), static_cast<float>(row.maximum)};
}

inline constexpr PortRange kSaNotePortRange{static_cast<float>(sa_tuning::kLowestNote),
                                            static_cast<float>(sa_tuning::kHighestNote)};
inline constexpr PortRange kA4PortRange{sa_tuning::kLowestA4, sa_tuning::kHighestA4};
inline constexpr PortRange kTempoSyncPortRange{0.0f, 1.0f};
inline constexpr PortRange kEnabledPortRange{0.0f, 1.0f};
inline constexpr PortRange kMidiChannelPortRange{0.0f, 16.0f};  // 0: every channel
inline constexpr PortRange kPluckVariationPortRange{0.0f, 100.0f};  // percent
