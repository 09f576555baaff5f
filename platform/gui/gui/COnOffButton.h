// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/CControl.h"

// A switch over a two-image picture (off above, on below, each half the picture tall): each
// click toggles the value between 0 and 1 and reports it to the listener.
class COnOffButton : public CControl {
public:
  COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
               int32_t style = 0);

  void draw(CDrawContext* context) override;
  bool onMouseDown(CPoint& where, int32_t buttons) override;
};
