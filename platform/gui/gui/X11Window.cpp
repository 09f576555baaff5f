// SPDX-License-Identifier: ISC
#include "platform/gui/gui/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstring>

#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/EventLoop.h"
#include "platform/gui/gui/MouseButtons.h"

// Shows a frame's image in an X11 window and feeds the window's input back to the frame. The
// constructor opens a connection of its own and registers it with the event loop, which calls
// processEvents; that turns X events into frame calls, size updates, key callbacks or the close
// flag. Drawing goes the other way, through present, for both frame changes and expose events.
// Sizes are kept in panel pixels and multiplied by the scale for X and cairo. A null display marks
// a window that failed to open, and the methods that talk to the server test it first.
struct X11Window::State {
  Display* display = nullptr;
  Window window = 0;
  cairo_surface_t* surface = nullptr;
  Atom deleteWindow = 0;
  EventLoop* loop = nullptr;
  CFrame* frame = nullptr;
  CCoord width = 0;  // panel pixels
  CCoord height = 0;
  int32_t scale = 1;  // screen pixels per panel pixel
  bool closeRequested = false;
  X11Window::KeyHandler onKey;
};

namespace {

// The kit's flags for an X event's button and modifier state.
int32_t kitModifiers(unsigned int state) {
  int32_t flags = 0;
  if (state & ShiftMask) flags |= kShift;
  if (state & ControlMask) flags |= kControl;
  if (state & Mod1Mask) flags |= kAlt;
  if (state & Mod4Mask) flags |= kApple;
  return flags;
}

int32_t heldButtons(unsigned int state) {
  int32_t flags = 0;
  if (state & Button1Mask) flags |= kLButton;
  if (state & Button2Mask) flags |= kMButton;
  if (state & Button3Mask) flags |= kRButton;
  return flags;
}

// Buttons other than the first three give 0, which callers take as nothing to report; this also
// drops the releases that follow wheel presses.
int32_t pressedButton(unsigned int button) {
  switch (button) {
    case Button1: return kLButton;
    case Button2: return kMButton;
    case Button3: return kRButton;
    default: return 0;
  }
}

// How far right a mask's lowest bit sits, and how many bits it has: to read a pixel's channels.
void maskShape(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  // A zero mask has no set bit, so the loop below would never end. Mask 0xFF00 gives shift 8 and
  // bits 8.
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++bits;
  }
}

uint32_t channel8(unsigned long pixel, unsigned long mask) {
  int shift = 0, bits = 0;
  maskShape(mask, shift, bits);
  if (bits == 0) return 0;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = (1ul << bits) - 1;
  // Scales the channel to 0-255, rounding to nearest: the 5-bit value 16 gives (16 * 255 + 15) /
  // 31 = 132, and 31 gives 255.
  return static_cast<uint32_t>((value * 255 + top / 2) / top);
}

}  // namespace

X11Window::X11Window(CCoord width, CCoord height, const std::string& title, unsigned long parent,
                     const char* display, EventLoop* loop, int32_t scale)
    : state_(new State) {
  State& s = *state_;
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
  s.scale = scale < 1 ? 1 : scale > 4 ? 4 : scale;
  s.display = XOpenDisplay(display);
  // Leaves the loop and surface null too; the destructor then only deletes the state.
  if (!s.display) return;
  const int screen = DefaultScreen(s.display);
  const Window parentWindow = parent ? static_cast<Window>(parent) : RootWindow(s.display, screen);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(s.display, screen);
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          StructureNotifyMask;
  s.window = XCreateWindow(s.display, parentWindow, 0, 0,
                           static_cast<unsigned>(s.width * s.scale),
                           static_cast<unsigned>(s.height * s.scale), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  if (!parent) {
    // Keys only for a window of our own: a host's child window leaves them to the host.
    XSelectInput(s.display, s.window, attributes.event_mask | KeyPressMask);
    XStoreName(s.display, s.window, title.c_str());
    // Asks the window manager to send a message instead of closing the window itself;
    // processEvents turns that message into closeRequested. A child window keeps the atom at 0.
    s.deleteWindow = XInternAtom(s.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(s.display, s.window, &s.deleteWindow, 1);
  }
  s.surface = cairo_xlib_surface_create(s.display, s.window, DefaultVisual(s.display, screen),
                                        s.width * s.scale, s.height * s.scale);
  XMapWindow(s.display, s.window);
  XFlush(s.display);

  s.loop = loop ? loop : &EventLoop::main();
  // Both callbacks capture this, so the loop must outlive the window and the destructor must
  // unwatch. XQLength counts events Xlib has already queued, without touching the connection.
  s.loop->watch(
      ConnectionNumber(s.display), [this] { processEvents(); },
      [this] { return XQLength(state_->display) > 0; });
}

X11Window::~X11Window() {
  State& s = *state_;
  if (s.display) {
    // Unwatching and destroying the surface both need the open display, so closing it comes last.
    s.loop->unwatch(ConnectionNumber(s.display));
    cairo_surface_destroy(s.surface);
    XDestroyWindow(s.display, s.window);
    XCloseDisplay(s.display);
  }
  delete state_;
}

bool X11Window::isOpen() const { return state_->display && state_->window; }
unsigned long X11Window::windowId() const { return state_->window; }
bool X11Window::closeRequested() const { return state_->closeRequested; }

void X11Window::processEvents() {
  State& s = *state_;
  if (!s.display) return;
  // XPending also flushes requests and reads what has arrived; without this test XNextEvent would
  // block on an empty queue.
  while (XPending(s.display) > 0) {
    XEvent event;
    XNextEvent(s.display, &event);
    // Read again for each event, since a frame call made for the previous one could have moved or
    // detached the frame.
    const CPoint origin = s.frame ? s.frame->getOrigin() : CPoint();
    // Screen pixels to the frame's panel pixels.
    auto panel = [&s, &origin](int x, int y) {
      // At scale 2 with origin 10, screen x 50 becomes 25 - 10 = 15.
      return CPoint(x / s.scale - origin.h, y / s.scale - origin.v);
    };
    switch (event.type) {
      case Expose:
        if (s.frame) {
          const XExposeEvent& e = event.xexpose;
          const CPoint from = panel(e.x, e.y);
          // The far edge rounds up so that partly exposed panel pixels are redrawn: at scale 2, x
          // 3 and width 2 end at (3 + 2 + 1) / 2 = 3, where rounding down would give 2 and miss a
          // column.
          const CPoint to = panel(e.x + e.width + s.scale - 1, e.y + e.height + s.scale - 1);
          present(s.frame, CRect(from.h, from.v, to.h, to.v));
        }
        break;
      case ButtonPress: {
        if (!s.frame) break;
        const XButtonEvent& e = event.xbutton;
        const CPoint where = panel(e.x, e.y);
        // X reports wheel steps as presses of buttons 4 and 5, so they are taken out before the
        // ordinary buttons.
        if (e.button == Button4 || e.button == Button5) {
          s.frame->mouseWheel(where, e.button == Button4 ? 1.0f : -1.0f, kitModifiers(e.state));
        } else if (const int32_t button = pressedButton(e.button)) {
          s.frame->mouseDown(where, button | kitModifiers(e.state));
        }
        break;
      }
      case ButtonRelease: {
        if (!s.frame) break;
        const XButtonEvent& e = event.xbutton;
        // The button comes from the event's own field, because X's state mask describes the moment
        // just before the press or release.
        if (const int32_t button = pressedButton(e.button))
          s.frame->mouseUp(panel(e.x, e.y), button | kitModifiers(e.state));
        break;
      }
      case MotionNotify: {
        if (!s.frame) break;
        const XMotionEvent& e = event.xmotion;
        s.frame->mouseMoved(panel(e.x, e.y), heldButtons(e.state) | kitModifiers(e.state));
        break;
      }
      case ConfigureNotify:
        // The panel size rounds down, 401 screen pixels at scale 2 giving 200, while the surface
        // takes the full size. Cairo does not notice a window's resize by itself.
        s.width = event.xconfigure.width / s.scale;
        s.height = event.xconfigure.height / s.scale;
        cairo_xlib_surface_set_size(s.surface, event.xconfigure.width, event.xconfigure.height);
        break;
      case KeyPress:
        if (s.onKey) {
          XKeyEvent& e = event.xkey;
          // Index 0 picks the key's unshifted symbol; Shift is reported in the flags only.
          s.onKey(XLookupKeysym(&e, 0), kitModifiers(e.state));
        }
        break;
      case ClientMessage:
        // The second test keeps a child window, whose atom is 0, from matching a message that
        // carries 0. The window stays open; its owner acts on the flag.
        if (static_cast<Atom>(event.xclient.data.l[0]) == s.deleteWindow && s.deleteWindow)
          s.closeRequested = true;
        break;
      default: break;
    }
  }
}

void X11Window::setKeyHandler(KeyHandler handler) { state_->onKey = std::move(handler); }

void X11Window::attachFrame(CFrame* frame) { state_->frame = frame; }

void X11Window::detachFrame(CFrame* frame) {
  if (state_->frame == frame) state_->frame = nullptr;
}

void X11Window::present(CFrame* frame, const CRect& area) {
  State& s = *state_;
  if (!s.display || !frame || !frame->image() || area.isEmpty()) return;
  const CPoint origin = frame->getOrigin();
  // The frame's image is drawn at the window's scale already: copied pixel for pixel.
  const int32_t k = s.scale;
  cairo_t* cr = cairo_create(s.surface);
  // The clip limits the copy to the changed part: area left 10 with origin 5 at scale 2 starts at
  // screen x 30.
  cairo_rectangle(cr, (area.left + origin.h) * k, (area.top + origin.v) * k, area.width() * k,
                  area.height() * k);
  cairo_clip(cr);
  cairo_set_source_surface(cr, frame->image(), origin.h * k, origin.v * k);
  // Replaces the window's pixels instead of blending the image over what was there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s.surface);
  XFlush(s.display);
}

CRect X11Window::bounds() const { return CRect(0, 0, state_->width, state_->height); }

int32_t X11Window::scale() const { return state_->scale; }

void X11Window::resize(CCoord width, CCoord height) {
  State& s = *state_;
  if (!s.display || width <= 0 || height <= 0) return;
  // Set at once so that bounds() is right before the server answers; a later ConfigureNotify
  // overwrites it with the size actually given.
  s.width = width;
  s.height = height;
  XResizeWindow(s.display, s.window, static_cast<unsigned>(width * s.scale),
                static_cast<unsigned>(height * s.scale));
  cairo_xlib_surface_set_size(s.surface, width * s.scale, height * s.scale);
  XFlush(s.display);
}

void X11Window::setSizeHints(int minWidth, int minHeight, int baseWidth, int baseHeight) {
  State& s = *state_;
  if (!s.display) return;
  XSizeHints hints{};
  hints.flags = PMinSize | PBaseSize;
  hints.min_width = minWidth;
  hints.min_height = minHeight;
  hints.base_width = baseWidth;
  hints.base_height = baseHeight;
  XSetWMNormalHints(s.display, s.window, &hints);
  XFlush(s.display);
}

bool X11Window::writeScreenshot(const char* path) {
  State& s = *state_;
  if (!s.display || !path) return false;
  // Waits until the server has handled every earlier request, so that drawing already sent is in
  // the picture.
  XSync(s.display, False);
  XWindowAttributes attributes;
  // The server's current size is used, as the stored one may lag behind and XGetImage fails for an
  // area outside the window.
  if (!XGetWindowAttributes(s.display, s.window, &attributes)) return false;
  XImage* image = XGetImage(s.display, s.window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  cairo_surface_t* shot =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
  bool written = false;
  if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
    unsigned char* data = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const uint32_t rgb = 0xFF000000u | channel8(pixel, image->red_mask) << 16 |
                             channel8(pixel, image->green_mask) << 8 |
                             channel8(pixel, image->blue_mask);
        // Each RGB24 pixel is a 32-bit word in native byte order, and rows are stride bytes apart.
        std::memcpy(data + y * stride + x * 4, &rgb, 4);
      }
    }
    // Cairo must be told that its pixels were written directly, before it reads them for the PNG.
    cairo_surface_mark_dirty(shot);
    written = cairo_surface_write_to_png(shot, path) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_destroy(shot);
  XDestroyImage(image);
  return written;
}
