// SPDX-License-Identifier: ISC
#include "platform/carbonview/carbonview/FrameHIView.h"

#include <cmath>

#include "platform/gui/gui/CFrame.h"

namespace {

// Keeps an editor's frame in step with its window-system view: the constructor copies place, size
// and visibility from the frame, and later changes go from view to frame.
Float32Point pointOf(const CPoint& p) { return {static_cast<float>(p.h), static_cast<float>(p.v)}; }

}  // namespace

FrameHIView::FrameHIView(CFrame& frame)
    : HIView(pointOf(frame.getOrigin()), {static_cast<float>(frame.getWidth()),
                                          static_cast<float>(frame.getHeight())}),
      frame_(frame) {
  HIView::setVisible(frame.isVisible());
}

void FrameHIView::setVisible(bool visible) {
  HIView::setVisible(visible);
  frame_.setVisible(visible);
}

void FrameHIView::setNeedsDisplay(bool needsDisplay) {
  HIView::setNeedsDisplay(needsDisplay);
  // Clearing the view's flag leaves the frame's dirty mark as it is.
  if (needsDisplay) frame_.setDirty(true);
}

void FrameHIView::placed() {
  const Float32Point place = windowOrigin();
  // Rounds to the nearest whole pixel, halves away from zero: 10.5 becomes 11.
  frame_.setOrigin(CPoint(static_cast<CCoord>(std::lround(place.x)),
                          static_cast<CCoord>(std::lround(place.y))));
}
