// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Button and modifier flags of a mouse event, as the frame reports them to views and controls.
// On the keyboard of this kit's hosts: Command is kControl, Option (Alt) is kAlt, Shift is
// kShift, and the Control key is kApple. The window backends map their own keys onto these.
enum CButton : int32_t {
  kLButton = 1 << 0,
  kMButton = 1 << 1,
  kRButton = 1 << 2,
  kShift = 1 << 3,
  kControl = 1 << 4,  // 0x10
  kAlt = 1 << 5,      // 0x20
  kApple = 1 << 6,    // 0x40
};

inline constexpr int32_t kModifierMask = kShift | kControl | kAlt | kApple;
