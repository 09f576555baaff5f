// SPDX-License-Identifier: ISC
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/gui/CControl.h"
#include "platform/gui/gui/CControlListener.h"
#include "platform/gui/gui/Geometry.h"

namespace gui_fixtures {

// One ARGB32 pixel, unpremultiplied enough for the opaque colours the tests draw.
struct Pixel {
  uint8_t a, r, g, b;
};

// Cairo keeps an ARGB32 pixel as one 32-bit word in the machine's byte order, so shifting the
// copied word works on either order: 0xFF00FF00 gives a 255, r 0, g 255, b 0. The surface must be
// an image surface and (x, y) inside it, as neither is checked.
inline Pixel pixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  uint32_t value = 0;
  std::memcpy(&value, data + y * stride + x * 4, 4);
  return Pixel{static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
               static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// The bounding box of the pixels that differ from `background`; empty when none do.
inline CRect inkBox(cairo_surface_t* surface, uint32_t background) {
  // Drawing that is still pending has to reach the memory before it is read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  CRect box;
  bool any = false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t value = 0;
      std::memcpy(&value, data + y * stride + x * 4, 4);
      if (value == background) continue;
      // The first differing pixel starts the box and later ones widen it. The right and bottom
      // edges lie one past the ink: pixels (3, 4) and (7, 5) give (3, 4, 8, 6).
      if (!any) box = CRect(x, y, x + 1, y + 1);
      box = box.unite(CRect(x, y, x + 1, y + 1));
      any = true;
    }
  return box;
}

// Records what controls report: one entry per valueChanged, one per modifier question.
class RecordingListener : public CControlListener {
public:
  struct Change {
    int32_t tag;
    float value;
  };

  void valueChanged(CDrawContext*, CControl* control) override {
    // Tag and value are copied at the time of the call, so later changes to the control leave the
    // record as it was.
    changes.push_back({control->getTag(), control->getValue()});
  }
  long controlModifierClicked(CDrawContext*, CControl*, long button) override {
    asked.push_back(button);
    return refuse;
  }

  std::vector<float> values() const {
    std::vector<float> v;
    for (const Change& c : changes) v.push_back(c.value);
    return v;
  }

  std::vector<Change> changes;
  std::vector<long> asked;
  // The answer to every modifier question; a test sets it to nonzero to turn the click down.
  long refuse = 0;
};

}  // namespace gui_fixtures
