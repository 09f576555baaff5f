// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

#include "platform/gui/gui/CView.h"

// Drawing modes of containers and the frame.
enum CDrawMode : int32_t {
  kNormalUpdate = 0,      // a redraw draws every child
  kOnlyDirtyUpdate = 1,   // an idle pass draws only dirty children (and what lies below them)
};

// A view holding other views, which it owns and deletes. Children draw in the order they were
// added, later ones above earlier ones; their rectangles are in this container's coordinates
// (origin at its top-left corner; for the root, the frame, in frame coordinates). Each child is
// clipped to its own rectangle when drawn.
class CViewContainer : public CView {
public:
  explicit CViewContainer(const CRect& size);
  ~CViewContainer() override;

  void addView(CView* view);
  // Takes the view out and, when `destroy`, deletes it.
  void removeView(CView* view, bool destroy = true);
  void removeAll(bool destroy = true);
  bool isChild(const CView* view) const;
  const std::vector<CView*>& children() const { return children_; }

  void setMode(CDrawMode mode) { mode_ = mode; }
  CDrawMode getMode() const { return mode_; }

  // Draws the background (unless transparent), then every visible child.
  void draw(CDrawContext* context) override;
  // Draws only the background and children that meet `area` (in this container's coordinates).
  virtual void drawRect(CDrawContext* context, const CRect& area);

  // The topmost visible, mouse-enabled child under the point (container coordinates), or null.
  CView* viewAt(const CPoint& where) const;

  // Whether any view below this container is dirty.
  bool hasDirtyChild() const;

  bool onMouseDown(CPoint& where, int32_t buttons) override;
  void onMouseMoved(CPoint& where, int32_t buttons) override;
  void onMouseUp(CPoint& where, int32_t buttons) override;
  bool onWheel(const CPoint& where, float distance, int32_t buttons) override;

  bool isContainer() const override { return true; }

private:
  // Where the children's coordinates start, in the coordinates this container's rectangle is in.
  CPoint childOrigin() const;
  CPoint toChildCoordinates(const CPoint& where) const;

  std::vector<CView*> children_;
  CDrawMode mode_ = kNormalUpdate;
  CView* mouseView_ = nullptr;  // the child that took the mouse
};
