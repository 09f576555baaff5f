// SPDX-License-Identifier: ISC
#include "platform/carbonview/carbonview/HIView.h"

#include <algorithm>

// Keeps a tree of views whose origins are relative to their parents, and reports changes of place
// down the tree through placed(). parent_ and children_ mirror each other with raw pointers, so
// embedding, leaving and destruction must update both sides. The free functions at the end check
// for null and forward to the methods.
HIView::~HIView() {
  leaveParent();
  for (HIView* child : children_) {
    // Must be read while the child still points here; leaveParent() has already made this view's
    // own origin a window origin.
    const Float32Point place = child->windowOrigin();
    child->parent_ = nullptr;
    child->origin_ = place;
  }
}

Float32Point HIView::windowOrigin() const {
  Float32Point place = origin_;
  for (const HIView* view = parent_; view != nullptr; view = view->parent_) {
    place.x += view->origin_.x;
    place.y += view->origin_.y;
  }
  return place;
}

void HIView::moveBy(float dx, float dy) {
  origin_.x += dx;
  origin_.y += dy;
  placedWithChildren();
}

bool HIView::embedIn(HIView& container) {
  // The walk starts at the container itself, so a view is refused as its own container too.
  for (const HIView* view = &container; view != nullptr; view = view->parent_) {
    if (view == this) return false;
  }
  const Float32Point place = windowOrigin();
  const Float32Point containerPlace = container.windowOrigin();
  leaveParent();
  parent_ = &container;
  container.children_.push_back(this);
  // A view at (50, 40) in the window, put in a container at (30, 10), gets origin (20, 30).
  origin_ = {place.x - containerPlace.x, place.y - containerPlace.y};
  placedWithChildren();
  return true;
}

void HIView::leaveParent() {
  if (parent_ == nullptr) return;
  std::vector<HIView*>& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // Needs parent_ still set, or the relative origin would be kept as a window one.
  origin_ = windowOrigin();
  parent_ = nullptr;
}

void HIView::placedWithChildren() {
  placed();
  for (HIView* child : children_) child->placedWithChildren();
}

OSStatus HIViewMoveBy(HIViewRef view, float dx, float dy) {
  if (view == nullptr) return paramErr;
  view->moveBy(dx, dy);
  return noErr;
}

OSStatus EmbedControl(ControlRef control, ControlRef container) {
  if (control == nullptr || container == nullptr) return paramErr;
  return control->embedIn(*container) ? noErr : errCantEmbedIntoSelf;
}

void SizeControl(ControlRef control, int16_t width, int16_t height) {
  if (control != nullptr) control->setSize({static_cast<float>(width), static_cast<float>(height)});
}

OSStatus HIViewSetVisible(HIViewRef view, bool visible) {
  if (view == nullptr) return paramErr;
  view->setVisible(visible);
  return noErr;
}

OSStatus HIViewSetNeedsDisplay(HIViewRef view, bool needsDisplay) {
  if (view == nullptr) return paramErr;
  view->setNeedsDisplay(needsDisplay);
  return noErr;
}
