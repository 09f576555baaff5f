// SPDX-License-Identifier: ISC
#include "resources/artwork/Faders.h"

#include "resources/artwork/Canvas.h"
#include "resources/artwork/Materials.h"

namespace {

// A dark slot cut into ivory, the handle's path.
void drawSlot(cairo_t* cr, double x, double y, double w, double h) {
  roundedRectangle(cr, x, y, w, h, 1.5);
  cairo_set_source_rgb(cr, 0.20, 0.11, 0.06);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1.0, 0.97, 0.88, 0.8);
  cairo_move_to(cr, x, y + h + 0.5);
  cairo_line_to(cr, x + w, y + h + 0.5);
  cairo_stroke(cr);
}

// A brass handle with its index line from (x0, y0) to (x1, y1).
void drawHandle(Canvas& canvas, double x0, double y0, double x1, double y1) {
  cairo_t* cr = canvas.context();
  brassPlate(cr, 0, 0, canvas.width(), canvas.height(), 2.0, false);
  setColour(cr, palette::kEbony, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void fillIvory(cairo_t* cr, double w, double h) {
  setColour(cr, palette::kIvory);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
}

}  // namespace

void drawLevelTrack(Canvas& canvas) {
  cairo_t* cr = canvas.context();
  const double w = canvas.width(), h = canvas.height();
  fillIvory(cr, w, h);
  drawSlot(cr, w / 2 - 2, 5, 4, h - 10);
  // Scale marks on both sides of the slot, longer every fourth.
  cairo_set_line_width(cr, 1.0);
  setColour(cr, palette::kInk, 0.6);
  for (int i = 0; i <= 16; ++i) {
    const double y = 6.5 + i * (h - 13) / 16.0;
    const double len = i % 4 == 0 ? 5 : 3;
    cairo_move_to(cr, w / 2 - 4 - len, static_cast<int>(y) + 0.5);
    cairo_line_to(cr, w / 2 - 4, static_cast<int>(y) + 0.5);
    cairo_move_to(cr, w / 2 + 4, static_cast<int>(y) + 0.5);
    cairo_line_to(cr, w / 2 + 4 + len, static_cast<int>(y) + 0.5);
  }
  cairo_stroke(cr);
}

void drawLevelHandle(Canvas& canvas) {
  // The index line across the handle's middle.
  const double w = canvas.width(), middle = canvas.height() / 2 - 0.5;
  drawHandle(canvas, 2, middle, w - 2, middle);
}

void drawFuzzTrack(Canvas& canvas) {
  cairo_t* cr = canvas.context();
  const double w = canvas.width(), h = canvas.height();
  fillIvory(cr, w, h);
  drawSlot(cr, 3, h / 2 - 2, w - 6, 4);
}

void drawFuzzHandle(Canvas& canvas) {
  const double middle = canvas.width() / 2.0, h = canvas.height();
  drawHandle(canvas, middle, 2, middle, h - 2);
}
