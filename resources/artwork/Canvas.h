// SPDX-License-Identifier: ISC
#pragma once

#include <cairo.h>

#include <string>

// One picture being drawn: an ARGB image surface of a fixed size with its drawing context. At
// scale 2 the surface has twice the pixels each way and the context draws in the picture's own
// units, so the same drawing comes out at double density.
class Canvas {
public:
  Canvas(int width, int height, int scale = 1);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* context() const { return context_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }  // in the picture's units
  int height() const { return height_; }
  int scale() const { return scale_; }  // surface pixels per unit

  // Writes the picture as PNG; false when the surface or the file failed.
  bool writePng(const std::string& path) const;

private:
  int width_;
  int height_;
  int scale_;
  cairo_surface_t* surface_;
  cairo_t* context_;
};
