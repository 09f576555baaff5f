// SPDX-License-Identifier: ISC
#pragma once

#include <functional>
#include <string>

#include "platform/gui/gui/PlatformWindow.h"

class EventLoop;

// A real window on an X11 display: a top-level window with a title, or a child of a window the
// host gives (an LV2 host's parent). It copies the frame's image to the screen on expose and on
// present, turns button presses, motion and releases (with Shift, Control, Alt/Meta and the
// Super key mapped to kShift, kControl, kAlt and kApple) into the frame's mouse calls, and wheel
// buttons 4/5 into mouseWheel. Its connection is watched by the event loop. Main thread.
class X11Window : public PlatformWindow {
public:
  // Opens the display ($DISPLAY when null); isOpen() tells whether it worked. The window is
  // `scale` (1 to 4) screen pixels for each of the width x height panel pixels.
  X11Window(CCoord width, CCoord height, const std::string& title, unsigned long parent = 0,
            const char* display = nullptr, EventLoop* loop = nullptr, int32_t scale = 1);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  bool isOpen() const;
  unsigned long windowId() const;
  // True once the user closed the window (the window manager's close button).
  bool closeRequested() const;

  // A top-level window's key presses: the key's symbol (X's keysym, without modifiers) and the
  // kit's modifier flags.
  using KeyHandler = std::function<void(unsigned long keysym, int32_t modifiers)>;
  void setKeyHandler(KeyHandler handler);

  // Handles every pending X event (the loop calls it when the connection has input).
  void processEvents();
  // Reads the window's pixels back from the server into a PNG file (a real screenshot).
  bool writeScreenshot(const char* path);

  void attachFrame(CFrame* frame) override;
  void detachFrame(CFrame* frame) override;
  void present(CFrame* frame, const CRect& area) override;
  CRect bounds() const override;
  int32_t scale() const override;

  // In panel pixels.
  void resize(CCoord width, CCoord height);
  // Tells the window manager or the embedding host the smallest size the window may take and
  // the size it has (in screen pixels), on the window's own connection.
  void setSizeHints(int minWidth, int minHeight, int baseWidth, int baseHeight);

private:
  struct State;
  State* state_;
};
