// SPDX-License-Identifier: ISC
#include "platform/gui/gui/COnOffButton.h"

#include "platform/gui/gui/CBitmap.h"

// Flips value_ between min_ and max_ on each accepted click and draws the matching half of the
// picture.
COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t)
    : CControl(size, listener, tag, background) {}

void COnOffButton::draw(CDrawContext* context) {
  if (!background_) return;
  const CCoord on = value_ >= 0.5f ? getHeight() : 0;
  background_->draw(context, size_, CPoint(0, on));
}

bool COnOffButton::onMouseDown(CPoint&, int32_t buttons) {
  if (modifierClickRefused(buttons)) return false;
  // Values from 0.5 up count as on, as in draw, so a click at 0.7 gives min_.
  value_ = value_ >= 0.5f ? min_ : max_;
  notifyValueChanged();
  return true;
}
