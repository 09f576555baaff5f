// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/gui/CDrawContext.h"
#include "platform/gui/gui/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace cf {
class Bundle;
}

// A picture: an image surface loaded from the PNG resource `bmp<id>.png` of the resource bundle
// (or made blank for tests), with `bmp<id>@2x.png`, the same picture at twice the size, drawn
// instead into a context that is scaled 2x or more (a high-density screen); that one is read
// from the same bundle at the first such draw. Reference counted the kit's way: made with a
// count of 1; remember() adds a holder, forget() drops one and deletes the bitmap at zero. A
// resource that cannot be found or decoded gives a bitmap of size 0 × 0 that draws nothing
// (isLoaded false).
class CBitmap {
public:
  explicit CBitmap(int32_t resourceId);
  CBitmap(CCoord width, CCoord height);  // transparent, not from a resource
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  void remember() { ++references_; }
  void forget();
  int32_t references() const { return references_; }

  int32_t getResourceId() const { return resourceId_; }  // -1 when not from a resource
  CCoord getWidth() const { return width_; }
  CCoord getHeight() const { return height_; }
  bool isLoaded() const { return surface_ != nullptr; }
  cairo_surface_t* surface() const { return surface_; }

  // Draws the part of the picture that starts at `offset` (in the picture) into `destination`
  // (in the context's coordinates), as large as the destination; alpha is respected.
  void draw(CDrawContext* context, const CRect& destination, const CPoint& offset = CPoint());

  // The bundle whose resources hold the pictures; the main bundle until one is set. Set once by
  // whoever loads the code (the views, the LV2 UI, tests) before the first bitmap is made.
  static void setResourceBundle(const cf::Bundle* bundle);
  // Where resource `id` is looked for, "" when the bundle has none.
  static std::string resourcePath(int32_t resourceId);

private:
  ~CBitmap();
  // The double-density picture, read on the first call; null when there is none.
  cairo_surface_t* doubleDensity();

  int32_t references_ = 1;
  int32_t resourceId_ = -1;
  CCoord width_ = 0;
  CCoord height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  const cf::Bundle* bundle_ = nullptr;  // where a resource's pictures are read
  cairo_surface_t* double2x_ = nullptr;
  bool doubleLooked_ = false;
};
