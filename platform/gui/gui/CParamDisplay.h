// SPDX-License-Identifier: ISC
#pragma once

#include "platform/gui/gui/CColor.h"
#include "platform/gui/gui/CControl.h"
#include "platform/gui/gui/CFont.h"

// A control that shows its value as text (two decimals by default) in a font and colours of its
// own, over a background colour or picture. Takes no mouse input.
class CParamDisplay : public CControl {
public:
  explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

  void draw(CDrawContext* context) override;
  bool onMouseDown(CPoint& where, int32_t buttons) override;  // answers false

  void setFont(CFont font) { font_ = font; }
  CFont getFont() const { return font_; }
  void setFontColor(const CColor& color) { fontColor_ = color; }
  const CColor& getFontColor() const { return fontColor_; }
  void setBackColor(const CColor& color) { backColor_ = color; }
  const CColor& getBackColor() const { return backColor_; }
  void setHoriAlign(CHoriTxtAlign align) { horiAlign_ = align; }
  CHoriTxtAlign getHoriAlign() const { return horiAlign_; }
  int32_t getStyle() const { return style_; }

protected:
  CFont font_ = kNormalFontSmall;
  CColor fontColor_ = kWhiteCColor;
  CColor backColor_ = kBlackCColor;
  CHoriTxtAlign horiAlign_ = kCenterText;
  int32_t style_;
};
