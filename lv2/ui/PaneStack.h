// SPDX-License-Identifier: ISC
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lv2/ui/UiScale.h"
#include "platform/gui/gui/Geometry.h"

class CFrame;
class PlatformWindow;
class X11Window;

// The user interface's window in the host's: panes stacked from the top (the editor's panel,
// then the strip), each a frame of its own drawn at the scale's drawing scale and shown at the
// window's scale. The window's own frame holds one view per pane, which shows the pane's image
// and hands the pointer on in the pane's coordinates. UI thread.
class PaneStack {
public:
  // A child of `parent` on the default display; isOpen() tells whether it worked.
  PaneStack(unsigned long parent, const std::string& title);
  ~PaneStack();
  PaneStack(const PaneStack&) = delete;
  PaneStack& operator=(const PaneStack&) = delete;

  // The default display's dots per inch: the desktop's Xft.dpi setting, else the screen's
  // pixels over its size; nothing when neither is known.
  static std::optional<double> displayDpi();

  bool isOpen() const;
  unsigned long windowId() const;
  bool closeRequested() const;
  void processEvents();
  bool writeScreenshot(const char* path);

  // Lays the panes out afresh, `sizes` in panel pixels, at `scale`; the window takes the size of
  // the stack, and tells in its size hints that the stack at 1x is the smallest it may be made
  // (hosts that embed it take that as the least a user may shrink it to). Every pane's frame
  // must be gone first (frames are built in the panes after).
  void layout(const std::vector<CPoint>& sizes, UiScale scale);
  // What pane `index`'s frame is built in.
  PlatformWindow* pane(size_t index) const;
  UiScale scale() const { return scale_; }
  // The stack's size in screen pixels, and the window's as the host has made it.
  CPoint size() const;
  CPoint windowSize() const;

private:
  class Pane;
  class PaneView;
  std::unique_ptr<X11Window> window;
  std::unique_ptr<CFrame> screen;  // in screen pixels
  std::vector<std::unique_ptr<Pane>> panes;
  UiScale scale_;
  CPoint size_;
};
