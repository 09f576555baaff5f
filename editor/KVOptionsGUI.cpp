// SPDX-License-Identifier: ISC
#include "editor/KVOptionsGUI.h"

#include "listeners/OptionChangeListener.h"

// Passes a change of menu 0 to the listener as the quality, ignores other menus, and answers 0 for
// the value of any menu.
KVOptionsGUI::KVOptionsGUI(OptionChangeListener* listener, int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {}

void KVOptionsGUI::comboChanged(int32_t index, int32_t value) {
  if (index == 0) listener_->setQuality(value);
}

int32_t KVOptionsGUI::getComboValue(int32_t) { return 0; }
