// SPDX-License-Identifier: ISC
#include "editor/CNumberBoxIncDec.h"

#include "editor/ControlPlacement.h"
#include "editor/UINumberBoxIncDecListener.h"

CNumberBoxIncDec::CNumberBoxIncDec(UINumberBoxIncDecListener* listener, int32_t minimum,
                                   int32_t maximum, int32_t step, CViewContainer* container,
                                   const CPoint& position, int32_t index,
                                   CBitmap* incrementPicture, CBitmap* decrementPicture)
    : listener_(listener), minimum_(minimum), maximum_(maximum), step_(step), index_(index) {
  increment_ = addKickButton(*container, position, this, kIncrementTag, incrementPicture);
  // Half the height of a two-image picture is one image, so the two buttons meet without gap or
  // overlap as long as both pictures are equally tall.
  decrement_ = addKickButton(*container,
                             CPoint(position.h, position.v + decrementPicture->getHeight() / 2),
                             this, kDecrementTag, decrementPicture);
}

void CNumberBoxIncDec::valueChanged(CDrawContext*, CControl* control) {
  // A value below one half is the release report. It only clears the latch, whichever button sent
  // it.
  if (control->getValue() < 0.5f) {
    pressed_ = false;
    return;
  }
  // Further reports of a held button end here. The latch is shared by both buttons, so nothing
  // steps again until a release has been reported.
  if (pressed_) return;
  pressed_ = true;
  // In 64 bits, so that a step near the ends of the int32 range cannot wrap past a limit.
  const int64_t value = value_;
  switch (control->getTag()) {
    case kIncrementTag:
      // Only the limit in the direction of travel is tested. With maximum 20000 and step 100, an
      // increment at 19950 leaves 19950 rather than clamping to 20000.
      if (value + step_ <= maximum_) {
        value_ = static_cast<int32_t>(value + step_);
        // The new value is already stored, so a listener that calls getValue() sees the same
        // number it is passed.
        if (listener_ != nullptr) listener_->numberBoxChanged(index_, value_);
      }
      break;
    case kDecrementTag:
      if (value - step_ >= minimum_) {
        value_ = static_cast<int32_t>(value - step_);
        if (listener_ != nullptr) listener_->numberBoxChanged(index_, value_);
      }
      break;
    default:
      break;
  }
}
