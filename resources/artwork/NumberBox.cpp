// SPDX-License-Identifier: ISC
#include "resources/artwork/NumberBox.h"

#include "resources/artwork/Canvas.h"
#include "resources/artwork/Materials.h"

namespace {

// The increment is the upper half of the box and the decrement the lower one, so each is
// rounded only on its outer side; the triangle sinks with the pressed plate.
void drawStepper(Canvas& canvas, bool pointsUp) {
  cairo_t* cr = canvas.context();
  const double w = canvas.width(), h = canvas.height() / 2.0;
  const Corners corners = pointsUp ? Corners(2.5, 0.0) : Corners(0.0, 2.5);
  for (int state = 0; state < 2; ++state) {
    const bool down = state == 1;
    cairo_save(cr);
    cairo_translate(cr, 0, state * h);
    brassPlate(cr, 0, 0, w, h, corners, down);
    const double cx = w / 2 + (down ? 0.5 : 0.0);
    const double base = (pointsUp ? 5.0 : 2.0) + (down ? 0.5 : 0.0);
    const double tip = pointsUp ? base - 3.0 : base + 3.0;
    cairo_move_to(cr, cx - 3.5, base);
    cairo_line_to(cr, cx + 3.5, base);
    cairo_line_to(cr, cx, tip);
    cairo_close_path(cr);
    setColour(cr, palette::kEbony, down ? 1.0 : 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

}  // namespace

void drawIncrementButton(Canvas& canvas) { drawStepper(canvas, true); }

void drawDecrementButton(Canvas& canvas) { drawStepper(canvas, false); }
