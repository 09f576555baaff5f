// SPDX-License-Identifier: ISC
#pragma once

#include <string>

// A second client of an X server, acting as the user and the window manager would: clicks into
// a window and asks it to close. Kept apart from the tests because Xlib's macros clash with
// GoogleTest's names.
class XClient {
public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool isOpen() const { return display_ != nullptr; }
  // A left press and release at (x, y) of the window, with X's modifier mask (ShiftMask, ...).
  // Returns once the server has delivered them.
  void click(unsigned long window, int x, int y, unsigned int modifiers = 0);
  // A press of the key `keysym` with the Control key held, as a window of its own receives it.
  // Returns once the server has delivered it.
  void pressControlKey(unsigned long window, unsigned long keysym);
  // The window manager's close button (WM_DELETE_WINDOW).
  void requestClose(unsigned long window);

private:
  void* display_;
};
