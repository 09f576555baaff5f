// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/gui/gui/CDrawContext.h"
#include "platform/gui/gui/Geometry.h"

class CBitmap;
class CFrame;
class CViewContainer;

// A rectangle of the panel that draws itself and may take the mouse. Every view belongs to the
// container it was added to, which deletes it. Main thread only.
//
// Mouse handling: the frame sends onMouseDown to the topmost visible, mouse-enabled view under
// the pointer; a view that answers true takes the mouse and gets every onMouseMoved and the
// final onMouseUp until the buttons are released, with points in its container's coordinates
// (also outside its rectangle). Buttons and modifiers are the flags of MouseButtons.h.
class CView {
public:
  explicit CView(const CRect& size);
  virtual ~CView();
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  virtual void draw(CDrawContext* context);

  virtual bool onMouseDown(CPoint& where, int32_t buttons);
  virtual void onMouseMoved(CPoint& where, int32_t buttons);
  virtual void onMouseUp(CPoint& where, int32_t buttons);
  // distance in wheel steps, positive up or away from the user; answers whether it was used.
  virtual bool onWheel(const CPoint& where, float distance, int32_t buttons);

  // A dirty view is drawn again at the frame's next idle pass.
  virtual void setDirty(bool dirty = true);
  bool isDirty() const { return dirty_; }

  const CRect& getViewSize() const { return size_; }
  void getViewSize(CRect& rect) const { rect = size_; }
  virtual void setViewSize(const CRect& rect);
  CCoord getWidth() const { return size_.width(); }
  CCoord getHeight() const { return size_.height(); }

  // A transparent view lets what lies below show through; the frame redraws the area under it.
  void setTransparency(bool transparent) { transparent_ = transparent; }
  bool getTransparency() const { return transparent_; }
  void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
  bool getMouseEnabled() const { return mouseEnabled_; }

  // The background picture drawn at the view's top-left corner; remembered while held.
  virtual void setBackground(CBitmap* background);
  CBitmap* getBackground() const { return background_; }

  CViewContainer* getParentView() const { return parent_; }
  CFrame* getFrame() const;
  // The view's rectangle in the frame's coordinates.
  CRect getFrameRect() const;

  // Called by a container when the view is added to it or removed.
  void attached(CViewContainer* parent) { parent_ = parent; }

  virtual bool isContainer() const { return false; }

protected:
  CRect size_;
  CBitmap* background_ = nullptr;

private:
  CViewContainer* parent_ = nullptr;
  bool dirty_ = true;
  bool transparent_ = false;
  bool visible_ = true;
  bool mouseEnabled_ = true;
};
