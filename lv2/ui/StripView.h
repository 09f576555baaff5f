// SPDX-License-Identifier: ISC
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "lv2/ui/StripModel.h"
#include "platform/gui/gui/CViewContainer.h"

// The musician's strip below the panel: Sa by note name, the A4 reference and the quality on a
// first row, the tampura's tempo sync and pluck variation on a second, and the current preset's
// name on the last. A stepped field changes by a click on its arrows or the wheel (Shift: a fine
// step, tenths of a hertz for A4); a switch by a click anywhere on it. A control whose port the
// plug-in lacks shows a dash and takes no input. UI thread.
class StripView : public CViewContainer {
public:
  // Its height: three rows for the tampura, two for the shruti box.
  static CCoord heightFor(bool tampura) { return tampura ? 3 * kRowPitch + 2 : 2 * kRowPitch + 2; }
  static constexpr CCoord kRowPitch = 22;

  StripView(CCoord width, StripModel& model, int32_t language, bool tampura);

  // Draws every field again at the next idle pass: the model changed.
  void refresh();
  // Where a control's arrow (direction -1 or 1) or switch lies, in strip coordinates; an empty
  // rectangle for a control the strip does not show.
  CRect target(StripControl control, int32_t direction) const;

  void drawRect(CDrawContext* context, const CRect& area) override;

private:
  std::array<CView*, kStripControlCount> fields{};  // owned as children; null when not shown
};
