// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/CControl.h"

// A momentary button over a two-image picture (up above, down below, each heightOfOneImage
// tall): value 1 while pressed, 0 after release. While the button is held, leaving the button
// reports 0 and coming back reports 1 again. Each change is reported to the listener.
class CKickButton : public CControl {
public:
  CKickButton(const CRect& size, CControlListener* listener, int32_t tag,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint());

  void draw(CDrawContext* context) override;
  bool onMouseDown(CPoint& where, int32_t buttons) override;
  void onMouseMoved(CPoint& where, int32_t buttons) override;
  void onMouseUp(CPoint& where, int32_t buttons) override;

private:
  CCoord heightOfOneImage_;
  CPoint offset_;
};
