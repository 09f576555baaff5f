// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

class CControl;
class CDrawContext;

// Receives a control's value changes. Main thread. The drawing context passed is null in this
// kit: controls draw at the frame's next idle pass, so a listener changes values and marks
// views dirty rather than drawing.
class CControlListener {
public:
  virtual ~CControlListener() = default;
  // After every change of the control's value made by the user.
  virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
  // Before a click that carries a modifier (kShift, kControl, kAlt or kApple) is handled, with
  // the click's buttons and modifiers; a non-zero answer makes the control skip the click.
  virtual long controlModifierClicked(CDrawContext* context, CControl* control, long button) {
    (void)context;
    (void)control;
    (void)button;
    return 0;
  }
};
