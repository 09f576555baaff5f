// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/CViewContainer.h"
#include "platform/gui/gui/MouseButtons.h"

typedef struct _cairo_surface cairo_surface_t;

class AEffGUIEditor;
class PlatformWindow;

// The root of a view tree, shown in a platform window. It keeps an image of the whole panel:
// idle() draws what is dirty into it (in kOnlyDirtyUpdate mode only the dirty views, with the
// background and any views lying in their rectangles, clipped to them) and presents the changed
// part to the window. Mouse events enter here in frame coordinates, from the window backend or
// from a test; a click that carries a modifier is first offered to the control's listener
// (CControl). As on the hosts this kit serves, a left click with kApple (the Control key) arrives
// as a right click: kRButton in place of kLButton, kApple kept. Main thread only.
class CFrame : public CViewContainer {
public:
  // `window` may be null: the frame then draws only into its own image.
  CFrame(const CRect& size, PlatformWindow* window, AEffGUIEditor* editor);
  ~CFrame() override;

  AEffGUIEditor* getEditor() const { return editor_; }
  PlatformWindow* getWindow() const { return window_; }

  // Draws every dirty view and presents the change; does nothing when nothing is dirty.
  void idle();
  // Draws the whole panel again and presents it.
  void redraw();
  // Makes the next idle pass draw `rect` (frame coordinates) again, as when a view leaves it.
  void invalidRect(const CRect& rect);

  // The panel as last drawn (ARGB32, premultiplied), frame-sized times the window's scale.
  cairo_surface_t* image() const { return image_; }
  // Writes the panel as last drawn to a PNG file; false when it cannot be written.
  bool writePNG(const char* path) const;

  // Where the frame sits in its window (the host's embedding moves it).
  void setOrigin(const CPoint& origin) { origin_ = origin; }
  const CPoint& getOrigin() const { return origin_; }

  // Pointer input in frame coordinates.
  void mouseDown(const CPoint& where, int32_t buttons);
  void mouseMoved(const CPoint& where, int32_t buttons);
  void mouseUp(const CPoint& where, int32_t buttons);
  void mouseWheel(const CPoint& where, float distance, int32_t buttons);
  // A full click: down, then up at the same place.
  void click(const CPoint& where, int32_t buttons = kLButton);

  // A view above everything else (a splash screen's picture); null hides it. Not owned.
  void setModalView(CView* view);
  CView* getModalView() const { return modalView_; }

private:
  CRect bounds() const { return CRect(0, 0, getWidth(), getHeight()); }
  // Draws `area` of the panel into the image and shows it in the window.
  void paint(const CRect& area);
  void clearDirty(CViewContainer& container);
  static void collectDirty(const CViewContainer& container, const CPoint& origin, CRect& area);

  AEffGUIEditor* editor_;
  PlatformWindow* window_;
  int32_t scale_;  // image pixels per panel pixel: the window's
  cairo_surface_t* image_ = nullptr;
  CPoint origin_;
  CView* modalView_ = nullptr;
  bool modalHasMouse_ = false;  // the modal view took the current click
  CRect invalid_;               // areas left by views that moved, hid or went away
};
