// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CViewContainer.h"

#include <cairo.h>

#include <algorithm>
#include <limits>

#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"

namespace {

// Owns a list of child views, draws them in list order and routes input to the one under the
// pointer. Drawing and input both recurse through nested containers, shifting coordinates by
// childOrigin at each level. A child that accepts a press is kept in mouseView_ and receives the
// moves and the release wherever the pointer is, while the wheel looks up the child afresh each
// time.
constexpr CCoord kFar = std::numeric_limits<CCoord>::max() / 2;

}  // namespace

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::~CViewContainer() {
  for (CView* child : children_) delete child;
  children_.clear();
}

CPoint CViewContainer::childOrigin() const {
  // The root's children already use its own coordinates, so it adds no shift.
  if (!getParentView()) return CPoint();
  return CPoint(size_.left, size_.top);
}

void CViewContainer::addView(CView* view) {
  // A second entry for the same view would make the destructor delete it twice.
  if (!view || isChild(view)) return;
  children_.push_back(view);
  view->attached(this);
  view->setDirty(true);
}

void CViewContainer::removeView(CView* view, bool destroy) {
  const auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return;
  // Runs before the view is detached, since its frame rectangle is worked out through the parent
  // link.
  if (CFrame* frame = getFrame()) {
    frame->invalidRect(view->getFrameRect());
    if (frame->getModalView() == view) frame->setModalView(nullptr);
  }
  // Otherwise the next move or release would go to a view that may be deleted.
  if (mouseView_ == view) mouseView_ = nullptr;
  children_.erase(it);
  view->attached(nullptr);
  if (destroy) delete view;
}

void CViewContainer::removeAll(bool destroy) {
  while (!children_.empty()) removeView(children_.back(), destroy);
}

bool CViewContainer::isChild(const CView* view) const {
  return std::find(children_.begin(), children_.end(), view) != children_.end();
}

void CViewContainer::draw(CDrawContext* context) {
  // Half the coordinate maximum leaves room for the shifts drawRect applies to the area at each
  // nested level.
  drawRect(context, CRect(-kFar, -kFar, kFar, kFar));
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& area) {
  const CPoint origin = childOrigin();
  // Drawn before the context's offset moves to the children's origin, so the rectangle is shifted
  // by origin here.
  if (background_ && !getTransparency())
    background_->draw(context, CRect(0, 0, getWidth(), getHeight()).offset(origin.h, origin.v));

  const CPoint saved = context->getOffset();
  const CPoint offset(saved.h + origin.h, saved.v + origin.v);
  context->setOffset(offset);
  cairo_t* cr = context->cairo();
  for (CView* child : children_) {
    const CRect& r = child->getViewSize();
    if (!child->isVisible() || !r.intersects(area)) continue;
    // A child draws only inside its own rectangle, so that redrawing a dirty area repairs it all.
    cairo_save(cr);
    // The path goes straight to cairo, so the context's offset is added by hand.
    cairo_rectangle(cr, r.left + offset.h, r.top + offset.v, r.width(), r.height());
    cairo_clip(cr);
    if (child->isContainer()) {
      CRect inner = area;
      // Moves the area into the child's coordinates: a left edge of 120 becomes 20 for a child at
      // 100.
      static_cast<CViewContainer*>(child)->drawRect(context, inner.offset(-r.left, -r.top));
    } else {
      child->draw(context);
    }
    cairo_restore(cr);
    context->setOffset(offset);
  }
  context->setOffset(saved);
}

CView* CViewContainer::viewAt(const CPoint& where) const {
  // Searches backwards because later children are drawn on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    CView* child = *it;
    if (child->isVisible() && child->getMouseEnabled() && child->getViewSize().pointInside(where))
      return child;
  }
  return nullptr;
}

bool CViewContainer::hasDirtyChild() const {
  for (const CView* child : children_) {
    if (child->isDirty()) return true;
    // Looks deeper because CView::setDirty marks only the view itself, not its parents.
    if (child->isContainer() && static_cast<const CViewContainer*>(child)->hasDirtyChild())
      return true;
  }
  return false;
}

CPoint CViewContainer::toChildCoordinates(const CPoint& where) const {
  const CPoint origin = childOrigin();
  return CPoint(where.h - origin.h, where.v - origin.v);
}

bool CViewContainer::onMouseDown(CPoint& where, int32_t buttons) {
  CPoint local = toChildCoordinates(where);
  CView* child = viewAt(local);
  // A refused press is not offered to views lying beneath the child.
  if (!child || !child->onMouseDown(local, buttons)) return false;
  // The child may have removed itself while handling the click.
  mouseView_ = isChild(child) ? child : nullptr;
  return true;
}

void CViewContainer::onMouseMoved(CPoint& where, int32_t buttons) {
  if (!mouseView_) return;
  CPoint local = toChildCoordinates(where);
  mouseView_->onMouseMoved(local, buttons);
}

void CViewContainer::onMouseUp(CPoint& where, int32_t buttons) {
  if (!mouseView_) return;
  CView* view = mouseView_;
  // Cleared before the call, so a handler that removes the view leaves no stale pointer here.
  mouseView_ = nullptr;
  CPoint local = toChildCoordinates(where);
  view->onMouseUp(local, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, float distance, int32_t buttons) {
  const CPoint local = toChildCoordinates(where);
  CView* child = viewAt(local);
  return child && child->onWheel(local, distance, buttons);
}
