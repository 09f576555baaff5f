// SPDX-License-Identifier: ISC
#include "editor/KVOnOffGUI.h"

#include "editor/BitmapCache.h"
#include "editor/ControlPlacement.h"
#include "editor/EditorPictures.h"
#include "editor/KVViewEditor.h"
#include "listeners/OnOffListener.h"
#include "platform/gui/gui/COnOffButton.h"

// Places one switch per string and links it to the OnOffListener in both directions. The container
// routes a click to pressed or released, which report the new state, while reload and reloadSwitch
// read the state back and hand it to showOn.
KVOnOffGUI::KVOnOffGUI(OnOffListener* listener, KVViewEditor* container, int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  CBitmap* picture = getBitmap(kStringSwitchPicture);
  for (int32_t i = 0; i < kSwitchCount; ++i) {
    buttons_[i] = new COnOffButton(buttonRect(CPoint(107 + 39 * i, 17), picture), container,
                                   baseTag_ + i, picture);
    container->addView(buttons_[i]);
    // Base and index must add up to the tag given to the button above, since the container finds
    // the group by that sum.
    container->addButtonRoute(baseTag_, i, this);
  }
}

void KVOnOffGUI::pressed(int16_t index) {
  if (index >= 0 && index < kSwitchCount) listener_->setOn(index, true);
}

void KVOnOffGUI::released(int16_t index) {
  if (index >= 0 && index < kSwitchCount) listener_->setOn(index, false);
}

void KVOnOffGUI::showOn(int32_t index, bool on) {
  // The container reads a value above 0.5 as pressed, so 1 and 0 mean the same in both directions.
  if (index >= 0 && index < kSwitchCount) buttons_[index]->setValue(on ? 1.0f : 0.0f);
}

void KVOnOffGUI::reloadSwitch(int32_t index) {
  if (index >= 0 && index < kSwitchCount) showOn(index, listener_->isOn(index));
}

void KVOnOffGUI::reload() {
  for (int32_t i = 0; i < kSwitchCount; ++i) reloadSwitch(i);
}
