#pragma once

#include "gui/CBitmap.h"
#include "gui/Geometry.h"

// Control rectangles taken from their pictures.

// As large as the picture (slider tracks).
inline CRect pictureRect(const CPoint& topLeft, const CBitmap* picture) {
  return CRect(topLeft.h, topLeft.v, topLeft.h + picture->getWidth(),
               topLeft.v + picture->getHeight());
}

// As wide as a two-image picture and as tall as one image (buttons).
inline CRect buttonRect(const CPoint& topLeft, const CBitmap* picture) {
  return CRect(topLeft.h, topLeft.v, topLeft.h + picture->getWidth(),
               topLeft.v + picture->getHeight() / 2);
}
