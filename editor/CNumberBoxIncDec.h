// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/gui/gui/CControlListener.h"
#include "platform/gui/gui/Geometry.h"

class CBitmap;
class CKickButton;
class CViewContainer;
class UINumberBoxIncDecListener;

// An integer value stepped by a pair of picture buttons, the increment button directly above
// the decrement button. Not a view itself: the buttons belong to the container, the box to the
// widget group that made it. One press makes one step; a step that would leave
// [minimum, maximum] is refused whole. The owner sets the value without notifying anyone.
// Control thread.
class CNumberBoxIncDec : public CControlListener {
public:
  // Tags of the two buttons.
  static constexpr int32_t kIncrementTag = 0;
  static constexpr int32_t kDecrementTag = 1;

  CNumberBoxIncDec(UINumberBoxIncDecListener* listener, int32_t minimum, int32_t maximum,
                   int32_t step, CViewContainer* container, const CPoint& position,
                   int32_t index, CBitmap* incrementPicture, CBitmap* decrementPicture);
  ~CNumberBoxIncDec() override = default;
  CNumberBoxIncDec(const CNumberBoxIncDec&) = delete;
  CNumberBoxIncDec& operator=(const CNumberBoxIncDec&) = delete;

  // From either button: a press steps, the release report clears the latch.
  void valueChanged(CDrawContext* context, CControl* control) override;
  // Modified clicks step like plain ones (the kit's default answer, 0).

  void setValue(int32_t value) { value_ = value; }
  int32_t getValue() const { return value_; }
  int32_t getMinimum() const { return minimum_; }
  int32_t getMaximum() const { return maximum_; }
  int32_t getIndex() const { return index_; }
  CKickButton* incrementButton() const { return increment_; }
  CKickButton* decrementButton() const { return decrement_; }

private:
  UINumberBoxIncDecListener* listener_;
  int32_t value_ = 0;
  int32_t minimum_;
  int32_t maximum_;
  int32_t step_;
  int32_t index_;
  bool pressed_ = false;
  CKickButton* increment_;
  CKickButton* decrement_;
};
