// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CView.h"

#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CViewContainer.h"

// Holds a view's rectangle, background picture and redraw flag, and supplies default handlers that
// take no input. Changes to size, visibility or picture only mark the view dirty; drawing happens
// later. The frame and frame coordinates are found by walking the parent links, so they depend on
// the view being attached.
CView::CView(const CRect& size) : size_(size) {}

CView::~CView() {
  if (background_) background_->forget();
}

void CView::draw(CDrawContext* context) {
  if (background_) background_->draw(context, size_);
}

bool CView::onMouseDown(CPoint&, int32_t) { return false; }
void CView::onMouseMoved(CPoint&, int32_t) {}
void CView::onMouseUp(CPoint&, int32_t) {}
bool CView::onWheel(const CPoint&, float, int32_t) { return false; }

void CView::setDirty(bool dirty) { dirty_ = dirty; }

void CView::setViewSize(const CRect& rect) {
  // The place the view leaves must be drawn again too.
  if (CFrame* frame = getFrame(); frame && frame != this) frame->invalidRect(getFrameRect());
  // Must follow the invalidation above, because getFrameRect reads size_ and would otherwise give
  // the new place.
  size_ = rect;
  setDirty(true);
}

void CView::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  setDirty(true);
}

void CView::setBackground(CBitmap* background) {
  if (background == background_) return;
  if (background) background->remember();
  if (background_) background_->forget();
  background_ = background;
  setDirty(true);
}

CFrame* CView::getFrame() const {
  const CView* root = this;
  while (root->parent_) root = root->parent_;
  // Gives null when the topmost view is not a frame, as in a tree not yet added to one.
  return dynamic_cast<CFrame*>(const_cast<CView*>(root));
}

// A view at (5, 5) in a container at (100, 50) of the frame gives (105, 55).
CRect CView::getFrameRect() const {
  CRect rect = size_;
  // The root's children are placed in the root's own coordinates.
  for (const CView* p = parent_; p && p->parent_; p = p->parent_)
    rect.offset(p->size_.left, p->size_.top);
  return rect;
}
