// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// How the playback kernel interpolates between stored frames. The numbers are the values of the
// quality parameter and of saved programs.
enum class InterpolationQuality : uint8_t {
  Medium = 0,   // linear, 2 taps
  Correct = 1,  // cubic Lagrange, 4 taps, one frame ahead
  High = 2,     // quintic Lagrange, 6 taps, two frames ahead
};

// The option text under which host and editor show a quality; nullptr for an unknown value.
constexpr const char* interpolationQualityText(InterpolationQuality quality) {
  switch (quality) {
    case InterpolationQuality::Medium: return "Medium";
    case InterpolationQuality::Correct: return "Correct";
    case InterpolationQuality::High: return "High";
  }
  return nullptr;
}
