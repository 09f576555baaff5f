// SPDX-License-Identifier: ISC
#include "resources/artwork/Canvas.h"

// Pairs a cairo surface with its context and saves the result as PNG. The surface must be created
// first, since the context is built on it.
Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      context_(cairo_create(surface_)) {
  cairo_scale(context_, scale, scale);
}

Canvas::~Canvas() {
  cairo_destroy(context_);
  cairo_surface_destroy(surface_);
}

bool Canvas::writePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  // A cairo context keeps its first error, so this one check covers all earlier drawing.
  if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) return false;
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
