// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The kit's font ids. Each has a standard size (setFont with size 0 selects it); all are drawn
// in a sans-serif face with the metrics of Helvetica.
enum CFont : int32_t {
  kSystemFont = 0,
  kNormalFontVeryBig,
  kNormalFontBig,
  kNormalFont,         // 12 point
  kNormalFontSmall,    // 10 point
  kNormalFontSmaller,
  kNormalFontVerySmall,
  kSymbolFont,
  kNumStandardFonts
};

// Standard size in points (= pixels at the kit's scale) of a font id; 12 for an unknown id.
int32_t standardFontSize(CFont font);

// Style bits for setFont.
enum CTxtFace : int32_t { kNormalFace = 0, kBoldFace = 1, kItalicFace = 2 };

// Horizontal alignment of text in a rectangle. Left-aligned text starts one pixel right of the
// rectangle's left edge, right-aligned text ends at its right edge; text is centred vertically.
enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText = 1, kRightText = 2 };
