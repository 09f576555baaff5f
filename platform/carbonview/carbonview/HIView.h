// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audiounit/au/AudioUnitStatus.h"

// A point or a size of the window system, in pixels.
struct Float32Point {
  float x = 0.0f;
  float y = 0.0f;
};

// A rectangle of a window that may hold other views: the host's pane for a plug-in view, the
// view's own pane, the frame of an editor (FrameHIView). Its origin is relative to the view it
// is embedded in, or to the window while it is embedded in none. Views are not owned by the view
// they are embedded in: destroying a view takes it out of its parent, and its children, left
// without parent, keep their place in the window. Main thread only.
class HIView {
public:
  HIView() = default;
  HIView(Float32Point origin, Float32Point size) : origin_(origin), size_(size) {}
  virtual ~HIView();
  HIView(const HIView&) = delete;
  HIView& operator=(const HIView&) = delete;

  Float32Point origin() const { return origin_; }
  Float32Point size() const { return size_; }
  // The origin in window coordinates.
  Float32Point windowOrigin() const;
  bool isVisible() const { return visible_; }
  bool needsDisplay() const { return needsDisplay_; }
  HIView* parent() const { return parent_; }
  const std::vector<HIView*>& children() const { return children_; }

  void moveBy(float dx, float dy);
  // Embeds this view in `container`, keeping its place in the window (as Carbon controls do).
  // False when that would make the view its own ancestor.
  bool embedIn(HIView& container);
  void setSize(Float32Point size) { size_ = size; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  virtual void setNeedsDisplay(bool needsDisplay) { needsDisplay_ = needsDisplay; }

protected:
  // The view's place in the window changed (it or a view it lies in moved, or it was embedded).
  virtual void placed() {}

private:
  void leaveParent();
  void placedWithChildren();

  Float32Point origin_;
  Float32Point size_;
  bool visible_ = true;
  bool needsDisplay_ = false;
  HIView* parent_ = nullptr;
  std::vector<HIView*> children_;
};

using HIViewRef = HIView*;
using ControlRef = HIView*;

// The window system's calls on views, with its status codes: a null view is paramErr, an
// embedding that would put a view inside itself errCantEmbedIntoSelf.
inline constexpr OSStatus errCantEmbedIntoSelf = -30594;

OSStatus HIViewMoveBy(HIViewRef view, float dx, float dy);
OSStatus EmbedControl(ControlRef control, ControlRef container);
void SizeControl(ControlRef control, int16_t width, int16_t height);
OSStatus HIViewSetVisible(HIViewRef view, bool visible);
OSStatus HIViewSetNeedsDisplay(HIViewRef view, bool needsDisplay);
