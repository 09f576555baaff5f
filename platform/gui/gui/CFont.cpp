// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CFont.h"

// Each font id returns from its case; the end marker kNumStandardFonts and values outside the enum
// reach the final 12.
int32_t standardFontSize(CFont font) {
  switch (font) {
    case kSystemFont: return 12;
    case kNormalFontVeryBig: return 18;
    case kNormalFontBig: return 14;
    case kNormalFont: return 12;
    case kNormalFontSmall: return 10;
    case kNormalFontSmaller: return 9;
    case kNormalFontVerySmall: return 8;
    case kSymbolFont: return 12;
    case kNumStandardFonts: break;
  }
  return 12;
}
