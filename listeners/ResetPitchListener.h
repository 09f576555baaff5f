// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Connects the pitch reset buttons to the pitch controls inside the editor.
class ResetPitchListener {
public:
  virtual ~ResetPitchListener() = default;
  // Sets one row of every pitch back to 0: row 0 the semitones, 1 the cents, 2 the tenths.
  virtual void resetPitch(int16_t row) = 0;
};
