// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// A widget group of number boxes, told each value a box stepped to. Control thread.
class UINumberBoxIncDecListener {
public:
  virtual ~UINumberBoxIncDecListener() = default;
  virtual void numberBoxChanged(int32_t index, int32_t value) = 0;
};
