// SPDX-License-Identifier: ISC
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/Geometry.h"

// Reading what a frame drew: its image is ARGB32, one uint32 per pixel.
namespace panel {

inline uint32_t pixel(cairo_surface_t* image, CCoord x, CCoord y) {
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

// The pixels of a rectangle, row by row.
inline std::vector<uint32_t> pixels(cairo_surface_t* image, const CRect& rect) {
  std::vector<uint32_t> found;
  for (CCoord y = rect.top; y < rect.bottom; ++y) {
    for (CCoord x = rect.left; x < rect.right; ++x) found.push_back(pixel(image, x, y));
  }
  return found;
}

// Pixels of the rectangle that differ from an opaque colour (0xAARRGGBB): the ink of a text
// over its background.
inline int inkAgainst(cairo_surface_t* image, const CRect& rect, uint32_t background) {
  int ink = 0;
  for (uint32_t p : pixels(image, rect)) ink += p != background ? 1 : 0;
  return ink;
}

// How many pixels differ between two drawings of the same rectangle.
inline int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

// The share of the picture's opaque pixels (from `offset` in the picture, the rectangle's size)
// that the frame shows unchanged at `rect`: 1.0 when the picture lies there on top.
inline double pictureMatch(cairo_surface_t* image, const CRect& rect, const CBitmap& picture,
                           const CPoint& offset = CPoint()) {
  cairo_surface_t* source = picture.surface();
  const bool noAlpha = cairo_image_surface_get_format(source) == CAIRO_FORMAT_RGB24;
  int opaque = 0;
  int same = 0;
  for (CCoord y = 0; y < rect.height(); ++y) {
    for (CCoord x = 0; x < rect.width(); ++x) {
      uint32_t p = pixel(source, offset.h + x, offset.v + y);
      if (noAlpha) p |= 0xFF000000u;
      if ((p >> 24) != 0xFF) continue;
      ++opaque;
      same += pixel(image, rect.left + x, rect.top + y) == p ? 1 : 0;
    }
  }
  return opaque > 0 ? static_cast<double>(same) / opaque : 0.0;
}

inline uint32_t argb(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

}  // namespace panel
