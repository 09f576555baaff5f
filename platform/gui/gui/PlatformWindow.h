// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

class CFrame;

// What a frame is shown in: an offscreen image (tests, screenshots) or an X11 window. The frame
// draws into its own image and hands the changed part to its window; the window places the frame
// at the frame's origin inside itself (see CFrame::setOrigin) and routes the pointer to it.
// A window outlives the frame shown in it: delete the frame first.
class PlatformWindow {
public:
  virtual ~PlatformWindow() = default;

  // The frame shown in this window, or null. Called by the frame when it is made and deleted.
  virtual void attachFrame(CFrame* frame) = 0;
  virtual void detachFrame(CFrame* frame) = 0;

  // The frame's image changed inside `area` (frame coordinates): show it.
  virtual void present(CFrame* frame, const CRect& area) = 0;

  // The size of the drawable area, in panel pixels.
  virtual CRect bounds() const = 0;

  // Screen pixels per panel pixel (2 on a high-density screen): the frame draws its image that
  // much larger, pictures at their double size where they have one.
  virtual int32_t scale() const { return 1; }
};
