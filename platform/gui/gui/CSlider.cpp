// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CSlider.h"

#include <cmath>

#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/MouseButtons.h"

// Converts between value and handle position in both directions: handleRect turns value_ into
// pixels for drawing, and trackTo turns the pointer into value_ for clicks and drags. Both apply
// the same flip for kBottom and kRight and must stay inverse, or the handle would jump away from
// the pointer. The wheel changes value_ directly.
CSlider::CSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos,
                 CCoord maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                 int32_t style)
    : CControl(size, listener, tag, background),
      minPos_(minPos),
      maxPos_(maxPos),
      handle_(handle),
      offset_(offset),
      style_(style) {
  if (handle_) handle_->remember();
}

CSlider::~CSlider() {
  if (handle_) handle_->forget();
}

CRect CSlider::handleRect() const {
  const CCoord handleWidth = handle_ ? handle_->getWidth() : 0;
  const CCoord handleHeight = handle_ ? handle_->getHeight() : 0;
  const float range = max_ - min_;
  float fraction = range > 0 ? (value_ - min_) / range : 0.0f;
  // With kBottom, value 0.25 in a range of 0 to 1 and travel from 10 to 110, fraction becomes 0.75
  // and the handle's top edge lands at 85.
  if (style_ & (kBottom | kRight)) fraction = 1.0f - fraction;
  const auto position =
      minPos_ + static_cast<CCoord>(std::lround(fraction * static_cast<float>(maxPos_ - minPos_)));
  if (vertical()) {
    const CCoord left = size_.left + (getWidth() - handleWidth) / 2;
    return CRect(left, position, left + handleWidth, position + handleHeight);
  }
  const CCoord top = size_.top + (getHeight() - handleHeight) / 2;
  return CRect(position, top, position + handleWidth, top + handleHeight);
}

void CSlider::draw(CDrawContext* context) {
  if (background_) background_->draw(context, size_, offset_);
  if (handle_) handle_->draw(context, handleRect());
}

void CSlider::trackTo(const CPoint& where) {
  // The handle's centre follows the pointer, within the handle's travel.
  const CCoord extent = handle_ ? (vertical() ? handle_->getHeight() : handle_->getWidth()) : 0;
  const CCoord pointer = vertical() ? where.v : where.h;
  const CCoord travel = maxPos_ - minPos_;
  float fraction = 0.0f;
  // Without travel the division is skipped and fraction stays 0, which the flip below turns into
  // 1.
  if (travel > 0) {
    // For that same slider with a handle 20 high, a pointer at 95 gives position 85, fraction 0.75
    // and, once flipped, value 0.25.
    const CCoord position = pointer - extent / 2;
    fraction = static_cast<float>(position - minPos_) / static_cast<float>(travel);
    if (fraction < 0.0f) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
  }
  if (style_ & (kBottom | kRight)) fraction = 1.0f - fraction;
  value_ = min_ + fraction * (max_ - min_);
  bounceValue();
}

bool CSlider::onMouseDown(CPoint& where, int32_t buttons) {
  if (modifierClickRefused(buttons)) return false;
  if (buttons == (kLButton | kAlt)) {
    value_ = default_;
    bounceValue();
    notifyValueChanged();
    // Answering false keeps the container from recording this view as the mouse's taker, so no
    // drag follows the reset.
    return false;
  }
  trackTo(where);
  notifyValueChanged();
  return true;
}

void CSlider::onMouseMoved(CPoint& where, int32_t) {
  const float before = value_;
  trackTo(where);
  if (value_ != before) notifyValueChanged();
}

void CSlider::onMouseUp(CPoint&, int32_t) {}

bool CSlider::onWheel(const CPoint&, float distance, int32_t) {
  const float before = value_;
  // The step scales with the range: 2 steps at wheelInc_ 0.1 over 0 to 10 add 2 before
  // bounceValue.
  value_ += distance * wheelInc_ * (max_ - min_);
  bounceValue();
  if (value_ != before) notifyValueChanged();
  return true;
}
