// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CKickButton.h"
#include "platform/gui/gui/CViewContainer.h"
#include "platform/gui/gui/Geometry.h"

// Control rectangles taken from their pictures, and the buttons made over them.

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

// A kick button over a two-image picture (up, down) at `topLeft`, added to the container.
inline CKickButton* addKickButton(CViewContainer& container, const CPoint& topLeft,
                                  CControlListener* listener, int32_t tag, CBitmap* picture) {
  auto* button = new CKickButton(buttonRect(topLeft, picture), listener, tag,
                                 picture->getHeight() / 2, picture);
  container.addView(button);
  return button;
}
