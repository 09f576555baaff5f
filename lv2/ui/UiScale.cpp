// SPDX-License-Identifier: ISC
#include "lv2/ui/UiScale.h"

#include <cmath>

// Picks a scale counted in halves, either the step nearest to a factor or the largest at which the
// content fits the window; 1x is the fallback of both.
UiScale UiScale::nearest(double factor) {
  if (!(factor >= 1.25)) return UiScale(2);
  if (factor < 1.75) return UiScale(3);
  if (factor < 2.5) return UiScale(4);
  if (factor < 3.5) return UiScale(6);
  return UiScale(8);
}

UiScale UiScale::fitting(CCoord contentWidth, CCoord contentHeight, CCoord windowWidth,
                         CCoord windowHeight, UiScale largest) {
  for (int32_t halves : {8, 6, 4, 3}) {
    // `largest` holds back only 3x and 4x; 2x and 1.5x are tried even when it is 1x.
    if (halves > 4 && halves > largest.halves_) continue;
    const UiScale scale(halves);
    if (scale.toScreen(contentWidth) <= windowWidth &&
        scale.toScreen(contentHeight) <= windowHeight) {
      return scale;
    }
  }
  return UiScale(2);
}
