// SPDX-License-Identifier: ISC
#include "resources/artwork/Emblems.h"

#include <algorithm>
#include <numbers>

#include "resources/artwork/Materials.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Fills the current path with a brass gradient running left to right (light from the left) and
// outlines it in ebony.
void inlay(cairo_t* cr, double left, double right) {
  cairo_pattern_t* metal = cairo_pattern_create_linear(left, 0, right, 0);
  cairo_pattern_add_color_stop_rgb(metal, 0, palette::kBrassLight.r, palette::kBrassLight.g,
                                   palette::kBrassLight.b);
  cairo_pattern_add_color_stop_rgb(metal, 0.6, palette::kBrass.r, palette::kBrass.g,
                                   palette::kBrass.b);
  cairo_pattern_add_color_stop_rgb(metal, 1, palette::kBrassDark.r, palette::kBrassDark.g,
                                   palette::kBrassDark.b);
  cairo_set_source(cr, metal);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(metal);
  setColour(cr, palette::kEbony, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

}  // namespace

void drawTampuraEmblem(cairo_t* cr, double x, double top, double height) {
  cairo_save(cr);
  const double unit = height / 100.0;
  const double gourdRadius = 17 * unit, gourdY = top + height - gourdRadius;
  const double neckTop = top + 14 * unit, neckHalf = 4 * unit;
  // Pegs first, so that the peg box covers their inner ends: stems out of the box, each with a
  // round knob, two on either side.
  for (int i = 0; i < 4; ++i) {
    const double py = top + (4 + 6 * i) * unit;
    const double side = i % 2 == 0 ? -1.0 : 1.0;
    const double stemEnd = x + side * 8.0 * unit;
    cairo_rectangle(cr, std::min(x, stemEnd), py - 0.9 * unit, 8.0 * unit, 1.8 * unit);
    inlay(cr, x - 8 * unit, x + 8 * unit);
    cairo_arc(cr, stemEnd, py, 2.2 * unit, 0, 2 * kPi);
    inlay(cr, stemEnd - 2.2 * unit, stemEnd + 2.2 * unit);
  }
  cairo_rectangle(cr, x - 3.5 * unit, top, 7 * unit, 26 * unit);
  inlay(cr, x - 3.5 * unit, x + 3.5 * unit);
  // The neck widens slightly towards the gourd.
  cairo_move_to(cr, x - neckHalf * 0.8, neckTop);
  cairo_line_to(cr, x + neckHalf * 0.8, neckTop);
  cairo_line_to(cr, x + neckHalf * 1.2, gourdY - gourdRadius * 0.6);
  cairo_line_to(cr, x - neckHalf * 1.2, gourdY - gourdRadius * 0.6);
  cairo_close_path(cr);
  inlay(cr, x - neckHalf, x + neckHalf);
  cairo_save(cr);
  cairo_translate(cr, x, gourdY);
  cairo_scale(cr, 1.0, 0.92);
  cairo_arc(cr, 0, 0, gourdRadius, 0, 2 * kPi);
  cairo_restore(cr);
  inlay(cr, x - gourdRadius, x + gourdRadius);
  // The top plate of the gourd and the bridge on it.
  setColour(cr, palette::kEbony, 0.7);
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, x, gourdY, gourdRadius * 0.62, 0.15 * kPi, 0.85 * kPi);
  cairo_stroke(cr);
  cairo_rectangle(cr, x - 4 * unit, gourdY + 5 * unit, 8 * unit, 2 * unit);
  setColour(cr, palette::kEbony);
  cairo_fill(cr);
  // Four strings from the peg box to the bridge.
  cairo_set_line_width(cr, 0.6);
  setColour(cr, palette::kIvory, 0.95);
  for (int i = 0; i < 4; ++i) {
    const double offset = (i - 1.5) * 1.6 * unit;
    cairo_move_to(cr, x + offset * 0.6, neckTop + 8 * unit);
    cairo_line_to(cr, x + offset, gourdY + 5 * unit);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawShrutiBoxEmblem(cairo_t* cr, double x, double y, double width) {
  cairo_save(cr);
  const double unit = width / 60.0;
  const double left = x - 30 * unit, boxTop = y - 12 * unit, boxHeight = 28 * unit;
  // The bellows: folded leather rising behind the box, opened at the back.
  cairo_move_to(cr, left + 4 * unit, boxTop);
  cairo_line_to(cr, left + 8 * unit, boxTop - 14 * unit);
  cairo_line_to(cr, left + 56 * unit, boxTop - 9 * unit);
  cairo_line_to(cr, left + 56 * unit, boxTop);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.42, 0.20, 0.14);
  cairo_fill_preserve(cr);
  setColour(cr, palette::kEbony, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  setColour(cr, palette::kEbony, 0.6);
  for (int fold = 1; fold < 4; ++fold) {
    const double t = fold / 4.0;
    cairo_move_to(cr, left + (4 + 4 * t) * unit, boxTop - 14 * t * unit);
    cairo_line_to(cr, left + 56 * unit, boxTop - 9 * t * unit);
  }
  cairo_stroke(cr);
  // The box itself, with its row of reed stops and a pierced grille.
  roundedRectangle(cr, left, boxTop, 60 * unit, boxHeight, 2 * unit);
  inlay(cr, left, left + 60 * unit);
  setColour(cr, palette::kEbony, 0.85);
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, left + (5 + 6.5 * i) * unit, boxTop + 3 * unit, 3 * unit, 4 * unit);
  }
  cairo_fill(cr);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 7; ++i) {
      cairo_arc(cr, left + (12 + 6 * i) * unit, boxTop + (14 + 6 * row) * unit, 1.3 * unit, 0,
                2 * kPi);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}
