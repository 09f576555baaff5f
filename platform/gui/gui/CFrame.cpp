// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CFrame.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gui/gui/PlatformWindow.h"

namespace {

// As on the hosts this kit serves: a left click with the Control key is a right click.
int32_t hostButtons(int32_t buttons) {
  // Only the button bit is swapped; kApple stays set, so views still see the modifier along with
  // kRButton.
  if ((buttons & kLButton) && (buttons & kApple)) return (buttons & ~kLButton) | kRButton;
  return buttons;
}

}  // namespace

CFrame::CFrame(const CRect& size, PlatformWindow* window, AEffGUIEditor* editor)
    : CViewContainer(size),
      editor_(editor),
      window_(window),
      scale_(window ? window->scale() : 1) {
  // The image is sized in device pixels: a panel 300 wide at scale 2 gets 600. Without a window
  // the scale is 1, and a negative size counts as 0.
  image_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                      std::max<CCoord>(getWidth(), 0) * scale_,
                                      std::max<CCoord>(getHeight(), 0) * scale_);
  if (window_) window_->attachFrame(this);
}

CFrame::~CFrame() {
  // The modal view is not deleted here; the frame only drops its pointer.
  modalView_ = nullptr;
  removeAll(true);
  if (window_) window_->detachFrame(this);
  cairo_surface_destroy(image_);
}

// Nothing is drawn yet: requests gather in one rectangle until the next idle() or paint().
void CFrame::invalidRect(const CRect& rect) { invalid_ = invalid_.unite(rect); }

// Child rectangles are relative to their container, so the origin is added at each level: a child
// at 10 in a container at 20 is collected at 30. The search also goes into containers that are
// clean themselves, as a child may be dirty alone.
void CFrame::collectDirty(const CViewContainer& container, const CPoint& origin, CRect& area) {
  for (const CView* child : container.children()) {
    CRect rect = child->getViewSize();
    rect.offset(origin.h, origin.v);
    if (child->isDirty()) area = area.unite(rect);
    if (child->isContainer())
      collectDirty(*static_cast<const CViewContainer*>(child), CPoint(rect.left, rect.top), area);
  }
}

void CFrame::clearDirty(CViewContainer& container) {
  container.setDirty(false);
  for (CView* child : container.children()) {
    if (child->isContainer()) clearDirty(*static_cast<CViewContainer*>(child));
    else child->setDirty(false);
  }
}

void CFrame::idle() {
  CRect area = invalid_;
  if (isDirty() || getMode() != kOnlyDirtyUpdate) {
    // Outside kOnlyDirtyUpdate any change repaints the whole panel; with no change the area stays
    // empty and nothing is painted.
    if (isDirty() || hasDirtyChild() || !area.isEmpty() || (modalView_ && modalView_->isDirty()))
      area = bounds();
  } else {
    collectDirty(*this, CPoint(), area);
    // The modal view is kept apart from the children, so collectDirty does not find it; its
    // rectangle is already in frame coordinates.
    if (modalView_ && modalView_->isDirty()) area = area.unite(modalView_->getViewSize());
  }
  area = area.intersect(bounds());
  invalid_ = CRect();
  if (area.isEmpty()) {
    // Dirty views lying wholly outside the panel end here; without clearing their flags, each idle
    // pass would collect them again.
    clearDirty(*this);
    if (modalView_) modalView_->setDirty(false);
    return;
  }
  paint(area);
}

void CFrame::redraw() { paint(bounds()); }

// Draws into the image, then clears the flags, then hands the area to the window. If the image is
// in an error state, only the drawing is skipped.
void CFrame::paint(const CRect& area) {
  if (cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(image_);
    cairo_scale(cr, scale_, scale_);  // everything below in panel pixels
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    // Nothing of the last picture may show through where the panel itself is transparent.
    cairo_save(cr);
    // The clear operator is undone by the restore, while the clip set before the save remains and
    // keeps the pass inside the area.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);

    CDrawContext context(cr);
    drawRect(&context, area);
    if (modalView_ && modalView_->isVisible() && modalView_->getViewSize().intersects(area)) {
      const CRect& r = modalView_->getViewSize();
      cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
      cairo_clip(cr);
      // Drawing the children may have left another offset in the context, and the modal view draws
      // in frame coordinates.
      context.setOffset(CPoint());
      modalView_->draw(&context);
    }
    cairo_destroy(cr);
    // Cairo needs the flush before the image's pixels are read directly.
    cairo_surface_flush(image_);
  }
  // Runs after drawing, so a view that marks itself dirty while it draws gets no further pass for
  // it.
  clearDirty(*this);
  if (modalView_) modalView_->setDirty(false);
  invalid_ = CRect();
  if (window_) window_->present(this, area);
}

// Writes device pixels, so at scale 2 the picture is twice the panel's size each way.
bool CFrame::writePNG(const char* path) const {
  if (!path || cairo_surface_status(image_) != CAIRO_STATUS_SUCCESS) return false;
  return cairo_surface_write_to_png(image_, path) == CAIRO_STATUS_SUCCESS;
}

void CFrame::mouseDown(const CPoint& where, int32_t buttons) {
  buttons = hostButtons(buttons);
  CPoint point = where;
  // Each press decides anew who gets the following moves and release: the modal view, if it
  // accepted the press, or the frame's own children.
  modalHasMouse_ = false;
  if (modalView_) {
    // While a modal view is shown, nothing else takes the mouse.
    if (modalView_->getMouseEnabled() && modalView_->getViewSize().pointInside(point))
      modalHasMouse_ = modalView_->onMouseDown(point, buttons);
    return;
  }
  onMouseDown(point, buttons);
}

void CFrame::mouseMoved(const CPoint& where, int32_t buttons) {
  buttons = hostButtons(buttons);
  CPoint point = where;
  if (modalHasMouse_) {
    if (modalView_) modalView_->onMouseMoved(point, buttons);
    return;
  }
  onMouseMoved(point, buttons);
}

void CFrame::mouseUp(const CPoint& where, int32_t buttons) {
  buttons = hostButtons(buttons);
  CPoint point = where;
  if (modalHasMouse_) {
    // Cleared before the call, so the press is already over if the handler calls back into the
    // frame.
    modalHasMouse_ = false;
    if (modalView_) modalView_->onMouseUp(point, buttons);
    return;
  }
  onMouseUp(point, buttons);
}

void CFrame::mouseWheel(const CPoint& where, float distance, int32_t buttons) {
  // The wheel is dropped while a modal view is shown, even over that view.
  if (modalView_) return;
  onWheel(where, distance, hostButtons(buttons));
}

void CFrame::click(const CPoint& where, int32_t buttons) {
  mouseDown(where, buttons);
  mouseUp(where, buttons);
}

void CFrame::setModalView(CView* view) {
  if (view == modalView_) return;
  // The old view's area is repainted to bring back the panel beneath it.
  if (modalView_) invalidRect(modalView_->getViewSize());
  modalView_ = view;
  // A press taken by the old view must not send its moves and release to the new one.
  modalHasMouse_ = false;
  if (modalView_) {
    invalidRect(modalView_->getViewSize());
    modalView_->setDirty(true);
  }
}
