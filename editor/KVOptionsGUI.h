// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/UIComboBoxListener.h"

class OptionChangeListener;

// The options: the interpolation quality (menu 0). The panel has no menu for it, so this group
// makes no control and receives nothing; the quality is set through the host.
class KVOptionsGUI : public UIComboBoxListener {
public:
  KVOptionsGUI(OptionChangeListener* listener, int32_t baseTag);

  void comboChanged(int32_t index, int32_t value) override;
  int32_t getComboValue(int32_t index) override;

  int32_t getBaseTag() const { return baseTag_; }

private:
  OptionChangeListener* listener_;
  int32_t baseTag_;
};
