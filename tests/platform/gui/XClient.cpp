// SPDX-License-Identifier: ISC
#include "tests/platform/gui/XClient.h"

#include <X11/Xlib.h>

// Plays the user and the window manager towards a window of another X client, over a connection of
// its own. Each action fills in an event by hand and passes it to XSendEvent, so no pointer or
// keyboard is involved. The connection may fail to open, and the actions use it unchecked, so
// isOpen() has to be asked first.
XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XClient::~XClient() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void XClient::click(unsigned long window, int x, int y, unsigned int modifiers) {
  auto* display = static_cast<Display*>(display_);
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.window = window;
  press.xbutton.x = x;
  press.xbutton.y = y;
  press.xbutton.button = Button1;
  press.xbutton.state = modifiers;
  press.xbutton.same_screen = True;
  XSendEvent(display, window, False, ButtonPressMask, &press);
  XEvent release = press;
  release.xbutton.type = ButtonRelease;
  // X reports the buttons as they were just before the event, so button 1 counts as held in the
  // release but not in the press.
  release.xbutton.state = modifiers | Button1Mask;
  XSendEvent(display, window, False, ButtonReleaseMask, &release);
  // Waits for the server to work through the requests, so both events have been dealt with on
  // return.
  XSync(display, False);
}

void XClient::pressControlKey(unsigned long window, unsigned long keysym) {
  auto* display = static_cast<Display*>(display_);
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.window = window;
  key.xkey.root = DefaultRootWindow(display);
  key.xkey.state = ControlMask;
  // Key events carry a keycode, not a keysym, and the server's keyboard mapping decides which one.
  key.xkey.keycode = XKeysymToKeycode(display, keysym);
  key.xkey.same_screen = True;
  XSendEvent(display, window, False, KeyPressMask, &key);
  XSync(display, False);
}

void XClient::requestClose(unsigned long window) {
  auto* display = static_cast<Display*>(display_);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever that client has selected.
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}
