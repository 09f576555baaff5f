// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/UIPressedReleasedListener.h"

class CKickButton;
class KVViewEditor;
class ResetPitchListener;

// The three reset buttons beside the pitch rows: each sets its row (semitones, cents, tenths)
// of every string and of the general tuning back to 0. Control thread.
class KVResetValueGUI : public UIPressedReleasedListener {
public:
  static constexpr int32_t kButtonCount = 3;

  KVResetValueGUI(ResetPitchListener* listener, KVViewEditor* container, int32_t baseTag);

  void pressed(int16_t index) override;

  CKickButton* button(int32_t index) const { return buttons_[index]; }

private:
  CKickButton* buttons_[kButtonCount] = {};
  ResetPitchListener* listener_;
  int32_t baseTag_;
};
