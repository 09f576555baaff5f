// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The pluck timing of the tampura: the gap after each string (indexes 0 to 4) in milliseconds,
// the speed in percent and the fuzz, the amount of random variation of the plucks.
class NoteLengthListener {
public:
  virtual void setNoteLength(int32_t stringIndex, int32_t milliseconds) = 0;
  virtual int32_t getNoteLength(int32_t stringIndex) const = 0;
  virtual void setSpeed(int32_t percent) = 0;
  virtual int32_t getSpeed() const = 0;
  virtual void setFuzz(float amount) = 0;
  virtual float getFuzz() const = 0;
  virtual ~NoteLengthListener() = default;
};
