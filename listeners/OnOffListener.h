// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The switch of each string (indexes 0 to 4).
class OnOffListener {
public:
  virtual void setOn(int32_t stringIndex, bool on) = 0;
  virtual bool isOn(int32_t stringIndex) const = 0;
  virtual ~OnOffListener() = default;
};
