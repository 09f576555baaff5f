// SPDX-License-Identifier: ISC
#include "editor/KVResetValueGUI.h"

#include "editor/BitmapCache.h"
#include "editor/ControlPlacement.h"
#include "editor/EditorPictures.h"
#include "editor/KVViewEditor.h"
#include "listeners/ResetPitchListener.h"

// Places one reset button beside each pitch row and turns a press into resetPitch, with the
// button's index as the row number.
KVResetValueGUI::KVResetValueGUI(ResetPitchListener* listener, KVViewEditor* container,
                                 int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  CBitmap* picture = getBitmap(kResetButtonPicture);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    // The tops come to 204, 218 and 232, the same as the row tops in KVNotePitchGUI.cpp, so the
    // two must be moved together.
    buttons_[i] = addKickButton(*container, CPoint(86, 204 + 14 * i), container, baseTag_ + i,
                                picture);
    container->addButtonRoute(baseTag_, i, this);
  }
}

void KVResetValueGUI::pressed(int16_t index) {
  if (index >= 0 && index < kButtonCount) listener_->resetPitch(index);
}
