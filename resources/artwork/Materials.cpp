// SPDX-License-Identifier: ISC
#include "resources/artwork/Materials.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "resources/artwork/Canvas.h"
#include "resources/artwork/Grain.h"

// Paints the surface finishes of the panel out of blended palette colours. Wood is computed pixel
// by pixel and written into the canvas memory, bracketed by a flush and a dirty mark, while wells,
// plates and engraved lines are drawn through a cairo context. Those drawing functions save and
// restore the context, so their line width and source do not leak to the caller; setColour and
// roundedRectangle deliberately leave their source and path behind for the next fill or stroke.
Colour mix(Colour a, Colour b, double t) {
  return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b)};
}

void setColour(cairo_t* cr, Colour c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

namespace {

// Clamping comes first because the result is shifted into a packed pixel, where a value above 255
// would spill into the next channel. 0.86 gives 219.
uint32_t toByte(double v) {
  return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

void paintWood(Canvas& canvas, int x, int y, int width, int height, uint32_t seed) {
  // Drawing still pending in cairo must reach the memory before it is written directly.
  cairo_surface_flush(canvas.surface());
  unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  if (!data) return;  // the surface could not be made
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  // In surface pixels; the wood is the same function of the picture's units at any scale.
  const int k = canvas.scale();
  // The rectangle is clipped in picture units and then scaled. With x = -5, width = 20 and a scale
  // of 2, columns 0 to 29 are painted; a rectangle wholly outside leaves the loops empty.
  const int x0 = std::max(x, 0) * k, y0 = std::max(y, 0) * k;
  const int x1 = std::min(x + width, canvas.width()) * k;
  const int y1 = std::min(y + height, canvas.height()) * k;
  // Three different seeds derived from one keep the patterns from lining up; the unsigned
  // multiplication may wrap.
  const Grain warp(seed), fibres(seed * 2654435761U + 1U), pores(seed ^ 0x9e3779b9U);
  for (int py = y0; py < y1; ++py) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
    const double uy = static_cast<double>(py) / k;
    for (int px = x0; px < x1; ++px) {
      const double ux = static_cast<double>(px) / k;
      // Rings: a slowly warped stripe pattern across the rows; fibres: fine streaks along them.
      const double bend = warp.layered(ux / 90.0, uy / 40.0, 3) * 9.0;
      // The sine is moved into 0 to 1 and repeats about every 15 units down the picture; bend
      // shifts it by up to 9 units, which makes the rings wander.
      const double ring = 0.5 + 0.5 * std::sin((uy + bend) * 0.42);
      // Dividing x by 40 but y by 1.6 stretches the noise 25 times along the row, giving streaks.
      const double streak = fibres.layered(ux / 40.0, uy / 1.6, 2);
      const double speck = pores.at(ux / 1.3, uy / 1.1);
      // The weights add up to at most 0.62, so the wood stays short of the full dark colour.
      const double t = 0.22 * ring * ring + 0.30 * streak + (speck > 0.93 ? 0.10 : 0.0);
      const Colour c = mix(palette::kWoodLight, palette::kWoodDark, std::clamp(t, 0.0, 1.0));
      // With alpha at full, premultiplied and plain colour values are the same, so no
      // multiplication is needed.
      row[px] = 0xff000000U | (toByte(c.r) << 16) | (toByte(c.g) << 8) | toByte(c.b);
    }
  }
  // Tells cairo that the pixels changed behind its back, so it drops anything cached from them.
  cairo_surface_mark_dirty(canvas.surface());
}

void insetWell(cairo_t* cr, int x, int y, int width, int height, Colour floor,
               double floorOpacity) {
  cairo_save(cr);
  setColour(cr, floor, floorOpacity);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + 5);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0.35, 0.22, 0.10, 0.22);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0.35, 0.22, 0.10, 0.0);
  cairo_set_source(cr, shade);
  // The shade fades out over 5 units; a shallower well cuts it off at its own floor.
  cairo_rectangle(cr, x, y, width, std::min(5, height));
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0.30, 0.18, 0.08, 0.75);
  // The half-unit offsets centre a one-unit line on a pixel row or column, so it is not smeared
  // over two.
  cairo_move_to(cr, x + 0.5, y + height);
  cairo_line_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + width, y + 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1.0, 0.97, 0.88, 0.85);
  // Starting one unit in, and ending one below the top, leaves the two shared corners to the
  // shadow.
  cairo_move_to(cr, x + 1, y + height - 0.5);
  cairo_line_to(cr, x + width - 0.5, y + height - 0.5);
  cairo_line_to(cr, x + width - 0.5, y + 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height,
                      Corners corners) {
  // Radii above half the shorter side would make the arcs overlap: a 13 x 6 rectangle allows at
  // most 3.
  const double limit = std::min(width, height) / 2;
  const double top = std::min(corners.top, limit), bottom = std::min(corners.bottom, limit);
  constexpr double kQuarter = std::numbers::pi / 2;
  // Without a new sub-path, a line would run from the current point to the first arc. The arcs
  // then go clockwise from the upper right, and cairo joins them with the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - top, y + top, top, -kQuarter, 0);
  cairo_arc(cr, x + width - bottom, y + height - bottom, bottom, 0, kQuarter);
  cairo_arc(cr, x + bottom, y + height - bottom, bottom, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + top, y + top, top, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

void brassPlate(cairo_t* cr, double x, double y, double width, double height, Corners corners,
                bool pressed) {
  cairo_save(cr);
  // Raised: bright at the top, dark below. Pressed: the face is turned away from the light,
  // darker overall and brightest at the bottom, with a shadow under its upper edge.
  const Colour top =
      pressed ? mix(palette::kBrassDark, palette::kEbony, 0.45) : palette::kBrassLight;
  const Colour middle = pressed ? mix(palette::kBrass, palette::kBrassDark, 0.7) : palette::kBrass;
  const Colour bottom =
      pressed ? mix(palette::kBrass, palette::kBrassDark, 0.3) : palette::kBrassDark;
  cairo_pattern_t* face = cairo_pattern_create_linear(0, y, 0, y + height);
  cairo_pattern_add_color_stop_rgb(face, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(face, 0.55, middle.r, middle.g, middle.b);
  cairo_pattern_add_color_stop_rgb(face, 1, bottom.r, bottom.g, bottom.b);
  // Inset by half a unit so that the one-unit outline stays inside the given rectangle.
  roundedRectangle(cr, x + 0.5, y + 0.5, width - 1, height - 1, corners);
  cairo_set_source(cr, face);
  // The path is kept because the outline below strokes the same one.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  setColour(cr, palette::kEbony, 0.85);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  if (width > 4 && height > 4) {
    if (pressed) cairo_set_source_rgba(cr, 0.10, 0.05, 0.02, 0.55);
    else cairo_set_source_rgba(cr, 1.0, 0.98, 0.85, 0.75);
    // Keeps the edge line clear of the rounded corners: a radius of 2.5 gives an inset of 3, a
    // square corner 1.
    const double inset = std::min(corners.top, 2.0) + 1;
    cairo_move_to(cr, x + inset, y + 1.5);
    cairo_line_to(cr, x + width - inset, y + 1.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

namespace {

// A dark line at the pixel centres from (x0, y0) to (x1, y1) and a light one a pixel further by
// (dx, dy): light catching the far edge of the cut.
void engrave(cairo_t* cr, double x0, double y0, double x1, double y1, double dx, double dy) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0.28, 0.16, 0.07, 0.65);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1.0, 0.95, 0.82, 0.55);
  cairo_move_to(cr, x0 + dx, y0 + dy);
  cairo_line_to(cr, x1 + dx, y1 + dy);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void engraveHorizontal(cairo_t* cr, int x0, int x1, int y) {
  // For y = 10 the dark line fills row 10 and the light one row 11.
  engrave(cr, x0, y + 0.5, x1, y + 0.5, 0, 1);
}

void engraveVertical(cairo_t* cr, int x, int y0, int y1) {
  engrave(cr, x + 0.5, y0, x + 0.5, y1, 1, 0);
}
