#include "Buttons.h"

#include "Canvas.h"
#include "Materials.h"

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
  // Brass bezel around a lamp lens; the lens glows amber when the string is on.
  brassPlate(cr, 0, 0, w, h, 3.0, false);
  const double lx = 3, ly = 3, lw = w - 6, lh = h - 6;
  roundedRectangle(cr, lx, ly, lw, lh, 2.0);
  if (on) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0.5, w / 2, h / 2, lw / 2);
    cairo_pattern_add_color_stop_rgb(glow, 0, palette::kAmberGlow.r, palette::kAmberGlow.g,
                                     palette::kAmberGlow.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, palette::kAmber.r, palette::kAmber.g,
                                     palette::kAmber.b);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  } else {
    cairo_set_source_rgb(cr, 0.22, 0.12, 0.07);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void drawResetFace(cairo_t* cr, double w, double h, bool down) {
  cairo_save(cr);
  pressOffset(cr, down);
  brassPlate(cr, 0, 1, w - 1, h - 2, 2.0, down);
  // A dot in a ring: back to zero.
  setColour(cr, palette::kEbony, 0.85);
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, (w - 1) / 2, h / 2, 2.5, 0, 6.2832);
  cairo_stroke(cr);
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
