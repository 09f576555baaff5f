// SPDX-License-Identifier: ISC
#pragma once

// The scale of the level faders: positions 0 to 1 for levels 0 to 2, piecewise linear with
// unity gain at 31/39 of the travel.

inline constexpr float kUnityPosition = 0.794872f;

// Fader position of a level (engine units, 1.0 = unity gain).
inline float levelPosition(float level) {
  return level >= 1.0f ? (level - 2.0f) * 0.205128f + 1.0f : level * kUnityPosition;
}

// Level of a fader position; the inverse of levelPosition.
inline float levelOfPosition(float position) {
  return position > kUnityPosition ? (position - 1.0f) * 4.875005f + 2.0f
                                   : position * 1.2580643f;
}
