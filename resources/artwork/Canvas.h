#pragma once

#include <cairo.h>

#include <string>

// One picture being drawn: an ARGB image surface of a fixed size with its drawing context.
class Canvas {
public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* context() const { return context_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Writes the picture as PNG; false when the surface or the file failed.
  bool writePng(const std::string& path) const;

private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* context_;
};
