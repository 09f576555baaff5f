// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The level of each string (indexes 0 to 4) and the general level, as linear factors (1.0 is
// unity gain).
class FaderListener {
public:
  virtual void setFader(int32_t stringIndex, float level) = 0;
  virtual void setGeneralLevel(float level) = 0;
  virtual float getFader(int32_t stringIndex) const = 0;
  virtual float getGeneralLevel() const = 0;
  virtual ~FaderListener() = default;
};
