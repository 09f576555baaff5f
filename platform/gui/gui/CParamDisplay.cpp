// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CParamDisplay.h"

#include <cstdio>

#include "platform/gui/gui/CBitmap.h"

// Paints value_ as centred or aligned text over a filled rectangle and an optional picture, and
// refuses clicks.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), style_(style) {}

void CParamDisplay::draw(CDrawContext* context) {
  context->setFillColor(backColor_);
  context->fillRect(size_);
  if (background_) background_->draw(context, size_);
  char text[32];
  // Rounds to two decimals, so 0.456 shows as 0.46; longer text is cut to fit the buffer.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value_));
  context->setFont(font_);
  context->setFontColor(fontColor_);
  context->drawString(text, size_, false, horiAlign_);
  setDirty(false);
}

bool CParamDisplay::onMouseDown(CPoint&, int32_t) { return false; }
