// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/UIPressedReleasedListener.h"

class COnOffButton;
class KVViewEditor;
class OnOffListener;

// The five string switches. Control thread.
class KVOnOffGUI : public UIPressedReleasedListener {
public:
  static constexpr int32_t kSwitchCount = 5;

  KVOnOffGUI(OnOffListener* listener, KVViewEditor* container, int32_t baseTag);

  void pressed(int16_t index) override;   // switched on
  void released(int16_t index) override;  // switched off

  // Shows a string's state without telling anyone; out-of-range indexes are ignored.
  void showOn(int32_t index, bool on);
  // Switch `index` from the listener; out-of-range indexes are ignored.
  void reloadSwitch(int32_t index);
  void reload();

  COnOffButton* button(int32_t index) const { return buttons_[index]; }

private:
  COnOffButton* buttons_[kSwitchCount] = {};
  OnOffListener* listener_;
  int32_t baseTag_;
};
