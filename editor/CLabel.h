// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/gui/gui/CParamDisplay.h"

// A text field showing a string set by the program (not a formatted control value), in the
// font and colours of its display base, over its background colour; a transparent background
// leaves the panel below visible. The text is Mac Roman bytes. Control thread.
class CLabel : public CParamDisplay {
public:
  static constexpr int32_t kMaxTextBytes = 256;

  // alignment: kLeftText, kCenterText or kRightText. A null text is the empty string.
  CLabel(const CRect& size, const char* text, int32_t alignment);
  ~CLabel() override = default;

  // Copies at most kMaxTextBytes of the text and marks the label for the next idle pass.
  void setText(const char* text);
  const char* getText() const { return text_; }
  int32_t getAlignment() const { return alignment_; }

  void draw(CDrawContext* context) override;

private:
  void copyText(const char* text);

  char text_[kMaxTextBytes + 1] = {};
  int32_t alignment_;
};
