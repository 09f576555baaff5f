// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// A widget group of option menus: told a menu's new choice, asked for the current one.
class UIComboBoxListener {
public:
  virtual ~UIComboBoxListener() = default;
  virtual void comboChanged(int32_t index, int32_t value) = 0;
  virtual int32_t getComboValue(int32_t index) = 0;
};
