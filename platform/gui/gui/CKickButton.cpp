// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CKickButton.h"

#include "platform/gui/gui/CBitmap.h"

// Reports max_ on an accepted press and min_ on release; in between the pointer's position decides
// the value, so dragging off the button and back reports both changes. The picture drawn follows
// from value_ alone.
CKickButton::CKickButton(const CRect& size, CControlListener* listener, int32_t tag,
                         CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      heightOfOneImage_(heightOfOneImage),
      offset_(offset) {}

void CKickButton::draw(CDrawContext* context) {
  if (!background_) return;
  const CCoord down = value_ >= 0.5f ? heightOfOneImage_ : 0;
  background_->draw(context, size_, CPoint(offset_.h, offset_.v + down));
}

bool CKickButton::onMouseDown(CPoint&, int32_t buttons) {
  if (modifierClickRefused(buttons)) return false;
  value_ = max_;
  notifyValueChanged();
  return true;
}

void CKickButton::onMouseMoved(CPoint& where, int32_t) {
  // While held: up when the pointer leaves the button, down again when it comes back.
  const float value = size_.pointInside(where) ? max_ : min_;
  if (value == value_) return;
  value_ = value;
  notifyValueChanged();
}

void CKickButton::onMouseUp(CPoint&, int32_t) {
  // A release outside the button finds value_ already at min_ from the last move, so it is not
  // reported twice.
  if (value_ == min_) return;
  value_ = min_;
  notifyValueChanged();
}
