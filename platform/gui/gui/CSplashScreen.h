// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/CControl.h"

// An invisible click area: a click shows the picture `background` over the whole frame in
// `toDisplay` (frame coordinates), value 1; a click on the shown picture hides it again, value 0.
// Both changes are reported to the listener.
class CSplashScreen : public CControl {
public:
  CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                const CRect& toDisplay, const CPoint& offset = CPoint());
  ~CSplashScreen() override;

  void draw(CDrawContext* context) override;  // the area itself draws nothing
  bool onMouseDown(CPoint& where, int32_t buttons) override;

  bool isShown() const { return value_ >= 0.5f; }
  const CRect& displayRect() const { return toDisplay_; }

  // Called by the shown picture's view when it is clicked.
  void hide();

private:
  class Picture;

  CRect toDisplay_;
  CPoint offset_;
  Picture* picture_ = nullptr;  // the modal view while shown
  CFrame* shownIn_ = nullptr;   // the frame showing it, which it leaves when hidden or deleted
};
