// SPDX-License-Identifier: ISC
#include "editor/CLabel.h"

#include <cstring>

// Copies the text before marking the label dirty, and calls copyText directly because the base
// class knows nothing of the text.
CLabel::CLabel(const CRect& size, const char* text, int32_t alignment)
    : CParamDisplay(size, nullptr, 0), alignment_(alignment) {
  copyText(text);
  setDirty(true);
}

void CLabel::setText(const char* text) {
  copyText(text);
  setDirty(true);
}

void CLabel::copyText(const char* text) {
  // The count stops at kMaxTextBytes, so the terminator below stays inside the array: a text of
  // 300 bytes gives length 256 and a zero at text_[256], its last element.
  const std::size_t length = text != nullptr ? strnlen(text, kMaxTextBytes) : 0;
  if (length > 0) std::memmove(text_, text, length);  // the label's own text may come back
  text_[length] = '\0';
}

void CLabel::draw(CDrawContext* context) {
  context->setFillColor(backColor_);
  context->fillRect(size_);
  context->setFont(font_, 0, kNormalFace);
  context->setFontColor(fontColor_);
  context->drawString(text_, size_, false, static_cast<CHoriTxtAlign>(alignment_));
  setDirty(false);
}
