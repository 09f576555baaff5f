// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CControl.h"

#include "platform/gui/gui/CControlListener.h"
#include "platform/gui/gui/MouseButtons.h"

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag,
                   CBitmap* background)
    : CView(size), listener_(listener), tag_(tag) {
  if (background) setBackground(background);
}

void CControl::setValue(float value) {
  value_ = value;
  bounceValue();
  setDirty(true);
}

void CControl::bounceValue() {
  // Written so that a value that is not a number ends at the minimum.
  if (!(value_ >= min_)) value_ = min_;
  // The maximum is applied last: in the range 0..1 a value of 1.5 ends at 1, and if min_ lies
  // above max_ the result is max_.
  if (value_ > max_) value_ = max_;
}

// Stores and clamps nothing itself, so value_ must already hold the new value for the listener to
// read.
void CControl::notifyValueChanged() {
  setDirty(true);
  if (listener_) listener_->valueChanged(nullptr, this);
}

bool CControl::modifierClickRefused(int32_t buttons) {
  // Without a modifier or a listener the click goes ahead unasked.
  if (!(buttons & kModifierMask) || !listener_) return false;
  return listener_->controlModifierClicked(nullptr, this, buttons) != 0;
}
