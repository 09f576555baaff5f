// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/gui/gui/CView.h"

class CControlListener;

// A view with a value in 0..1 (by default; setMin/setMax change the range), a tag and a
// listener. Setting the value from the program only stores it and marks the control dirty;
// changes made by the user are reported to the listener (valueChanged). Main thread.
class CControl : public CView {
public:
  CControl(const CRect& size, CControlListener* listener, int32_t tag,
           CBitmap* background = nullptr);

  // Stores the value clamped into [min, max] (a value that is not a number gives min) and marks
  // the control dirty; the listener is not told.
  virtual void setValue(float value);
  float getValue() const { return value_; }
  void setMin(float min) { min_ = min; }
  void setMax(float max) { max_ = max; }
  float getMin() const { return min_; }
  float getMax() const { return max_; }
  void setDefaultValue(float value) { default_ = value; }  // 0.5 unless set
  float getDefaultValue() const { return default_; }
  void setWheelInc(float step) { wheelInc_ = step; }  // 0.1 unless set
  float getWheelInc() const { return wheelInc_; }

  void setTag(int32_t tag) { tag_ = tag; }
  int32_t getTag() const { return tag_; }
  void setListener(CControlListener* listener) { listener_ = listener; }
  CControlListener* getListener() const { return listener_; }

  // Clamps the value into [min, max].
  void bounceValue();

protected:
  // Tells the listener about a change made by the user.
  void notifyValueChanged();
  // For a click with modifiers: asks the listener; true when the click must be skipped.
  bool modifierClickRefused(int32_t buttons);

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  float default_ = 0.5f;
  float wheelInc_ = 0.1f;

private:
  CControlListener* listener_;
  int32_t tag_;
};
