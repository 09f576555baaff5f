// SPDX-License-Identifier: ISC
#include "editor/LabelStyle.h"

#include "platform/gui/gui/CViewContainer.h"

CLabel* addLabel(CViewContainer& container, const CRect& rect, const char* text,
                 int32_t alignment, CFont font, const CColor& background) {
  auto* label = new CLabel(rect, text, alignment);
  label->setFont(font);
  label->setFontColor(kLabelTextColor);
  label->setBackColor(background);
  // What lies below must show through a clear background when the label is drawn again.
  label->setTransparency(background.alpha == 0);
  container.addView(label);
  return label;
}
