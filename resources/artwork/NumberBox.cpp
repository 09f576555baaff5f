#include "NumberBox.h"

#include "Canvas.h"
#include "Materials.h"

namespace {

void drawStepper(Canvas& canvas, bool pointsUp) {
  cairo_t* cr = canvas.context();
  const double w = canvas.width(), h = canvas.height() / 2.0;
  for (int state = 0; state < 2; ++state) {
    const bool down = state == 1;
    cairo_save(cr);
    cairo_translate(cr, 0, state * h);
    brassPlate(cr, 0, 0, w, h, 1.5, down);
    const double cx = w / 2 + (down ? 0.5 : 0.0), cy = h / 2 + (down ? 0.5 : 0.0);
    const double tip = pointsUp ? -2.0 : 2.0;
    cairo_move_to(cr, cx - 3, cy - tip / 2);
    cairo_line_to(cr, cx + 3, cy - tip / 2);
    cairo_line_to(cr, cx, cy + tip);
    cairo_close_path(cr);
    setColour(cr, palette::kEbony, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

}  // namespace

void drawIncrementButton(Canvas& canvas) { drawStepper(canvas, true); }

void drawDecrementButton(Canvas& canvas) { drawStepper(canvas, false); }
