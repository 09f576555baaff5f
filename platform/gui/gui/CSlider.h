// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/CControl.h"

// Slider styles.
enum CSliderStyle : int32_t {
  kLeft = 1 << 1,    // horizontal, 0 at the left
  kRight = 1 << 2,   // horizontal, 0 at the right
  kTop = 1 << 3,     // vertical, 0 at the top
  kBottom = 1 << 4,  // vertical, 0 at the bottom
};

// A track picture with a handle picture that travels between two positions along the track
// (minPos and maxPos, in the slider's container coordinates along its axis: the top-most or
// left-most pixel the handle's top or left edge may reach, and the last). A left click with
// exactly kAlt (and no other button or modifier) sets the default value and reports it; any
// other accepted click moves the handle's centre to the pointer and reports every change while
// dragging. The wheel moves it by the wheel step. Main thread.
class CSlider : public CControl {
public:
  CSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos,
          CCoord maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
          int32_t style);
  ~CSlider() override;

  void draw(CDrawContext* context) override;
  bool onMouseDown(CPoint& where, int32_t buttons) override;
  void onMouseMoved(CPoint& where, int32_t buttons) override;
  void onMouseUp(CPoint& where, int32_t buttons) override;
  bool onWheel(const CPoint& where, float distance, int32_t buttons) override;

  void setStyle(int32_t style) { style_ = style; }
  int32_t getStyle() const { return style_; }
  CBitmap* getHandle() const { return handle_; }
  // The handle's rectangle for the current value, in container coordinates.
  CRect handleRect() const;

private:
  bool vertical() const { return (style_ & (kTop | kBottom)) != 0; }
  void trackTo(const CPoint& where);

  CCoord minPos_;
  CCoord maxPos_;
  CBitmap* handle_;
  CPoint offset_;
  int32_t style_;
};

class CVerticalSlider : public CSlider {
public:
  CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos,
                  CCoord maxPos, CBitmap* handle, CBitmap* background,
                  const CPoint& offset = CPoint(), int32_t style = kBottom)
      : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset, style) {}
};

class CHorizontalSlider : public CSlider {
public:
  CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos,
                    CCoord maxPos, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(), int32_t style = kLeft)
      : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset, style) {}
};
