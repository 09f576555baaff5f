// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gui/gui/Geometry.h"

// How large the user interface is drawn: 1x, 1.5x, 2x, and on a host's word 3x or 4x. Counted
// in halves, so that 1.5x is exact. The panel and the strip are drawn at a whole scale with
// their pictures (the double-size ones from 2x on) and shown at the window's scale: at 1x, 2x,
// 3x and 4x pixel for pixel, at 1.5x the 2x drawing reduced.
class UiScale {
public:
  static UiScale nearest(double factor);  // of 1, 1.5, 2, 3, 4; 1x for NaN and below
  // From a display's dots per inch, 96 being 1x.
  static UiScale ofDpi(double dpi) { return nearest(dpi / 96.0); }
  // The largest of the user's steps, 1x, 1.5x and 2x, and of the steps up to `largest` (the
  // host's), at which `content` (panel pixels) fits into `window` (screen pixels); 1x when none
  // fits.
  static UiScale fitting(CCoord contentWidth, CCoord contentHeight, CCoord windowWidth,
                         CCoord windowHeight, UiScale largest);

  UiScale() = default;
  double factor() const { return halves_ / 2.0; }
  // Pixels per panel pixel of the drawing.
  int32_t drawingScale() const { return (halves_ + 1) / 2; }
  // Panel pixels to screen pixels: from the edge of a pixel at `at`, rounded outwards.
  CCoord toScreen(CCoord at) const { return (at * halves_ + 1) / 2; }
  CCoord toPanel(CCoord screen) const { return screen * 2 / halves_; }
  bool operator==(const UiScale&) const = default;

private:
  explicit UiScale(int32_t halves) : halves_(halves) {}
  int32_t halves_ = 2;
};
