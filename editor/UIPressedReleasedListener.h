// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// A widget group of buttons, told by the routing container which of its buttons went down or
// up. Control thread.
class UIPressedReleasedListener {
public:
  virtual ~UIPressedReleasedListener() = default;
  virtual void pressed(int16_t index) { (void)index; }
  virtual void released(int16_t index) { (void)index; }
};
