// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The description of one parameter that the host adapter turns into the host's parameter info.
// Continuous parameters carry no kind flag; the host adapter reports the range 0..1 for them.
struct ParameterInfoRecord {
  static constexpr uint32_t kSwitch = 1;
  static constexpr uint32_t kHasIntegerRange = 2;
  static constexpr uint32_t kIntegerValued = 8;
  static constexpr uint32_t kContinuous = 0;
  static constexpr uint32_t kInteger = kHasIntegerRange | kIntegerValued;

  uint32_t kind = kContinuous;
  int32_t minimum = 0;  // meaningful with kHasIntegerRange
  int32_t maximum = 0;
  // Constant texts that live as long as the program; the unit label may be empty.
  const char* name = "";
  const char* unitLabel = "";
  uint16_t index = 0;
  float defaultValue = 0.0f;
};
