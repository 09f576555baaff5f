#include "KVResetValueGUI.h"

#include "BitmapCache.h"
#include "ControlPlacement.h"
#include "EditorPictures.h"
#include "KVViewEditor.h"
#include "ResetPitchListener.h"

KVResetValueGUI::KVResetValueGUI(ResetPitchListener* listener, KVViewEditor* container,
                                 int32_t baseTag)
    : listener_(listener), baseTag_(baseTag) {
  CBitmap* picture = getBitmap(kResetButtonPicture);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    buttons_[i] = addKickButton(*container, CPoint(86, 204 + 14 * i), container, baseTag_ + i,
                                picture);
    container->addButtonRoute(baseTag_, i, this);
  }
}

void KVResetValueGUI::pressed(int16_t index) {
  if (index >= 0 && index < kButtonCount) listener_->resetPitch(index);
}
