// SPDX-License-Identifier: ISC
#include "lv2/ui/PaneStack.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/PlatformWindow.h"
#include "platform/gui/gui/X11Window.h"

// Where a pane's frame is shown: its place in the stack, in panel pixels.
class PaneStack::Pane : public PlatformWindow {
public:
  Pane(PaneStack& stack, const CRect& place) : stack_(stack), place_(place) {}

  void attachFrame(CFrame* frame) override { frame_ = frame; }
  void detachFrame(CFrame* frame) override {
    // Only the frame now attached is dropped, so an old frame that detaches late cannot remove its
    // successor.
    if (frame_ == frame) frame_ = nullptr;
  }
  // The frame drew `area`: the window's frame draws the same place again, at once.
  void present(CFrame*, const CRect& area) override {
    const UiScale s = stack_.scale_;
    // The area counts from the pane's corner in panel pixels: it is moved to the pane's place in
    // the stack first and scaled after. At 1.5x, row 10 of a pane that starts at 300 lands on
    // screen row 465.
    CRect onScreen(s.toScreen(place_.left + area.left), s.toScreen(place_.top + area.top),
                   s.toScreen(place_.left + area.right), s.toScreen(place_.top + area.bottom));
    stack_.screen->invalidRect(onScreen);
    stack_.screen->idle();
  }
  CRect bounds() const override { return CRect(0, 0, place_.width(), place_.height()); }
  // The frame draws at the drawing scale; PaneView reduces its image to the real factor.
  int32_t scale() const override { return stack_.scale_.drawingScale(); }

  CFrame* frame() const { return frame_; }
  const CRect& place() const { return place_; }

private:
  PaneStack& stack_;
  CRect place_;
  CFrame* frame_ = nullptr;
};

// A pane in the window's frame: draws the pane frame's image and passes the pointer on.
class PaneStack::PaneView : public CView {
public:
  PaneView(const CRect& size, const Pane& pane, UiScale scale)
      : CView(size), pane_(pane), scale_(scale) {}

  void draw(CDrawContext* context) override {
    CFrame* frame = pane_.frame();
    // No frame is attached between the layout and the opening of the pane's content.
    if (frame == nullptr || frame->image() == nullptr) return;
    cairo_t* cr = context->cairo();
    cairo_save(cr);
    cairo_translate(cr, size_.left + context->getOffset().h, size_.top + context->getOffset().v);
    // An image drawn at 2 for a factor of 1.5 is reduced by 0.75.
    const double reduction = scale_.factor() / scale_.drawingScale();
    cairo_scale(cr, reduction, reduction);
    cairo_set_source_surface(cr, frame->image(), 0, 0);
    // Pixel for pixel at a whole scale; a smooth reduction at 1.5x.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             reduction == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Replaces what lies beneath, alpha included, instead of blending with it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  bool onMouseDown(CPoint& where, int32_t buttons) override {
    if (CFrame* frame = pane_.frame()) frame->mouseDown(toPane(where), buttons);
    return true;
  }
  void onMouseMoved(CPoint& where, int32_t buttons) override {
    if (CFrame* frame = pane_.frame()) frame->mouseMoved(toPane(where), buttons);
  }
  void onMouseUp(CPoint& where, int32_t buttons) override {
    if (CFrame* frame = pane_.frame()) frame->mouseUp(toPane(where), buttons);
  }
  bool onWheel(const CPoint& where, float distance, int32_t buttons) override {
    if (CFrame* frame = pane_.frame()) frame->mouseWheel(toPane(where), distance, buttons);
    return true;
  }

private:
  // Undoes the placing for the pointer: the view's corner is taken off in screen pixels, then the
  // rest is turned into panel pixels.
  CPoint toPane(const CPoint& where) const {
    return CPoint(scale_.toPanel(where.h - size_.left), scale_.toPanel(where.v - size_.top));
  }
  // Owned by the stack, so the view must go before its pane; layout and the destructor keep that
  // order.
  const Pane& pane_;
  UiScale scale_;
};

// The window starts at one pixel; layout gives it its real size.
PaneStack::PaneStack(unsigned long parent, const std::string& title)
    : window(std::make_unique<X11Window>(1, 1, title, parent)) {}

PaneStack::~PaneStack() {
  screen.reset();  // before the window it is shown in
  window.reset();
}

// Uses a short connection of its own. The Xft.dpi setting wins; text that is no number reads as 0
// and falls through to the display's measurements.
std::optional<double> PaneStack::displayDpi() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  std::optional<double> dpi;
  if (const char* setting = XGetDefault(display, "Xft", "dpi")) {
    const double value = std::atof(setting);
    if (value > 0.0) dpi = value;
  }
  const int screen = DefaultScreen(display);
  // Some displays report no width in millimetres, which would divide by zero. A display 1920
  // pixels and 508 mm wide gives 96.
  if (!dpi && DisplayWidthMM(display, screen) > 0) {
    dpi = DisplayWidth(display, screen) * 25.4 / DisplayWidthMM(display, screen);
  }
  XCloseDisplay(display);
  return dpi;
}

bool PaneStack::isOpen() const { return window->isOpen(); }
unsigned long PaneStack::windowId() const { return window->windowId(); }
bool PaneStack::closeRequested() const { return window->closeRequested(); }
void PaneStack::processEvents() { window->processEvents(); }
bool PaneStack::writeScreenshot(const char* path) { return window->writeScreenshot(path); }

void PaneStack::layout(const std::vector<CPoint>& sizes, UiScale scale) {
  // The views in this frame refer to the panes, so it goes before them. Frames shown in the old
  // panes must already be closed, as DroneUI::layOut does.
  screen.reset();
  panes.clear();
  scale_ = scale;
  CCoord width = 0, height = 0;
  for (const CPoint& s : sizes) {
    // The panes lie one below the other: the widest sets the width, the heights add up.
    width = std::max(width, s.h);
    height += s.v;
  }
  size_ = CPoint(scale.toScreen(width), scale.toScreen(height));
  window->resize(size_.h, size_.v);
  if (isOpen()) {
    window->setSizeHints(static_cast<int>(width), static_cast<int>(height),
                         static_cast<int>(size_.h), static_cast<int>(size_.v));
  }
  screen = std::make_unique<CFrame>(CRect(0, 0, size_.h, size_.v), window.get(), nullptr);
  screen->setMode(kOnlyDirtyUpdate);
  CCoord top = 0;
  for (const CPoint& s : sizes) {
    panes.push_back(std::make_unique<Pane>(*this, CRect(0, top, s.h, top + s.v)));
    const CRect& place = panes.back()->place();
    // Edges are scaled, not widths and heights, so one pane's bottom and the next one's top round
    // to the same pixel, without gap or overlap.
    screen->addView(new PaneView(CRect(scale.toScreen(place.left), scale.toScreen(place.top),
                                       scale.toScreen(place.right), scale.toScreen(place.bottom)),
                                 *panes.back(), scale));
    top += s.v;
  }
}

// Null past the last pane. The pointer holds only until the next layout, which makes new panes.
PlatformWindow* PaneStack::pane(size_t index) const {
  return index < panes.size() ? panes[index].get() : nullptr;
}

CPoint PaneStack::size() const { return size_; }

// What the window measures now, which the host may have changed; size() is what the last layout
// asked for. DroneUI::idle compares the two.
CPoint PaneStack::windowSize() const {
  const CRect bounds = window->bounds();
  return CPoint(bounds.width(), bounds.height());
}
