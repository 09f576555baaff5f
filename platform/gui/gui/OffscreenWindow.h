// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/PlatformWindow.h"

// A window that shows nothing: the frame's own image is the picture (tests, screenshots).
// Counts the presents so that tests can tell whether an idle pass drew anything.
class OffscreenWindow : public PlatformWindow {
public:
  OffscreenWindow(CCoord width, CCoord height) : bounds_(0, 0, width, height) {}

  void attachFrame(CFrame* frame) override { frame_ = frame; }
  void detachFrame(CFrame* frame) override {
    if (frame_ == frame) frame_ = nullptr;
  }
  void present(CFrame*, const CRect& area) override {
    ++presents_;
    lastArea_ = area;
  }
  CRect bounds() const override { return bounds_; }

  CFrame* frame() const { return frame_; }
  int presents() const { return presents_; }
  const CRect& lastArea() const { return lastArea_; }

private:
  CRect bounds_;
  CFrame* frame_ = nullptr;
  int presents_ = 0;
  CRect lastArea_;
};
