// SPDX-License-Identifier: ISC
#include "resources/artwork/Buttons.h"

#include <cmath>
#include <numbers>

#include "resources/artwork/Canvas.h"
#include "resources/artwork/Materials.h"

namespace {

// A pressed button sits one pixel lower and to the right, lit from below.
void pressOffset(cairo_t* cr, bool down) {
  if (down) cairo_translate(cr, 1, 1);
}

void drawFileFace(cairo_t* cr, double w, double h, bool down) {
  cairo_save(cr);
  pressOffset(cr, down);
  brassPlate(cr, 0, 0, w - 1, h - 1, 2.0, down);
  // A small open folder: the engraved sign of choosing a file.
  setColour(cr, palette::kEbony, 0.85);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, 3.5, 8.5);
  cairo_line_to(cr, 3.5, 3.5);
  cairo_line_to(cr, 5.5, 3.5);
  cairo_line_to(cr, 6.5, 4.5);
  cairo_line_to(cr, 9.5, 4.5);
  cairo_line_to(cr, 9.5, 8.5);
  cairo_close_path(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawSwitchFace(cairo_t* cr, double w, double h, bool on) {
  cairo_save(cr);
  // A brass bezel around a lamp lens: unlit it is a dark amber glass with a glint; lit it glows
  // from the centre and warms the bezel around it.
  brassPlate(cr, 0, 0, w, h, 3.0, false);
  const double lx = 3.5, ly = 3.5, lw = w - 7, lh = h - 7;
  if (on) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(w / 2, h / 2, 2, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1.0, 0.80, 0.30, 0.6);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1.0, 0.80, 0.30, 0.0);
    roundedRectangle(cr, 1, 1, w - 2, h - 2, 2.5);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
  }
  roundedRectangle(cr, lx, ly, lw, lh, 2.0);
  cairo_pattern_t* lens = cairo_pattern_create_radial(w / 2, h / 2, 0.5, w / 2, h / 2, lw / 2);
  const Colour centre = on ? palette::kAmberGlow : Colour{0.36, 0.19, 0.08};
  const Colour rim = on ? palette::kAmber : Colour{0.16, 0.08, 0.04};
  cairo_pattern_add_color_stop_rgb(lens, 0, centre.r, centre.g, centre.b);
  cairo_pattern_add_color_stop_rgb(lens, 1, rim.r, rim.g, rim.b);
  cairo_set_source(cr, lens);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(lens);
  setColour(cr, palette::kEbony, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // The glint on the glass, upper left.
  cairo_set_source_rgba(cr, 1.0, 1.0, 0.95, on ? 0.8 : 0.45);
  cairo_move_to(cr, lx + 2.5, ly + 2);
  cairo_line_to(cr, lx + 6, ly + 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawResetFace(cairo_t* cr, double w, double h, bool down) {
  cairo_save(cr);
  pressOffset(cr, down);
  brassPlate(cr, 0, 1, w - 1, h - 2, 2.0, down);
  // A turning arrow: back to the start. The arc runs clockwise and ends in a head that points on.
  constexpr double kPi = std::numbers::pi;
  const double cx = (w - 1) / 2, cy = h / 2, r = 3.0;
  const double from = 0.05 * kPi, to = 1.45 * kPi;
  setColour(cr, palette::kEbony, 0.95);
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, cx, cy, r, from, to);
  cairo_stroke(cr);
  const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
  const double dx = -std::sin(to), dy = std::cos(to);  // direction of travel
  const double nx = std::cos(to), ny = std::sin(to);   // outward
  cairo_move_to(cr, ex + 2.6 * dx, ey + 2.6 * dy);
  cairo_line_to(cr, ex + 2.0 * nx, ey + 2.0 * ny);
  cairo_line_to(cr, ex - 2.0 * nx, ey - 2.0 * ny);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

template <typename Face>
void drawTwoStates(Canvas& canvas, Face face) {
  cairo_t* cr = canvas.context();
  const double w = canvas.width(), h = canvas.height() / 2.0;
  for (int state = 0; state < 2; ++state) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, state * h, w, h);
    cairo_clip(cr);
    cairo_translate(cr, 0, state * h);
    face(cr, w, h, state == 1);
    cairo_restore(cr);
  }
}

}  // namespace

void drawSoundFileButton(Canvas& canvas) { drawTwoStates(canvas, drawFileFace); }

void drawStringSwitch(Canvas& canvas) { drawTwoStates(canvas, drawSwitchFace); }

void drawResetButton(Canvas& canvas) { drawTwoStates(canvas, drawResetFace); }
