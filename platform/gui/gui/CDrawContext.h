// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/gui/gui/CColor.h"
#include "platform/gui/gui/CFont.h"
#include "platform/gui/gui/Geometry.h"

typedef struct _cairo cairo_t;

// Drawing on a cairo context, in the coordinates of the view being drawn: containers set an
// offset so that each child draws in its own container's coordinates. Colours, font and line
// width are state of the context, as a view sets them before drawing. Not owned: the cairo
// context belongs to whoever made this one (the frame, for the duration of a redraw).
class CDrawContext {
public:
  explicit CDrawContext(cairo_t* cairo);
  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  cairo_t* cairo() const { return cairo_; }

  // Translation added to every coordinate drawn (the containers' origins).
  void setOffset(const CPoint& offset) { offset_ = offset; }
  const CPoint& getOffset() const { return offset_; }

  void setFillColor(const CColor& color) { fillColor_ = color; }
  void setFrameColor(const CColor& color) { frameColor_ = color; }
  void setFontColor(const CColor& color) { fontColor_ = color; }
  const CColor& getFillColor() const { return fillColor_; }
  const CColor& getFrameColor() const { return frameColor_; }
  const CColor& getFontColor() const { return fontColor_; }
  void setLineWidth(CCoord width) { lineWidth_ = width; }

  // Size 0 is the font id's standard size.
  void setFont(CFont font, int32_t size = 0, int32_t style = kNormalFace);
  CFont getFont() const { return font_; }
  int32_t getFontSize() const { return fontSize_; }

  void fillRect(const CRect& rect);
  void drawRect(const CRect& rect);  // the outline, in the frame colour
  void drawLine(const CPoint& from, const CPoint& to);

  // Draws Mac Roman bytes (see MacRoman.h) in the font colour, clipped to the rectangle, aligned
  // as asked and centred vertically; opaque first fills the rectangle with the fill colour.
  void drawString(const char* macRoman, const CRect& rect, bool opaque = false,
                  CHoriTxtAlign align = kCenterText);
  // The width in pixels of Mac Roman text in the current font.
  CCoord getStringWidth(const char* macRoman);

private:
  void selectFont();

  cairo_t* cairo_;
  CPoint offset_;
  CColor fillColor_ = kWhiteCColor;
  CColor frameColor_ = kBlackCColor;
  CColor fontColor_ = kBlackCColor;
  CCoord lineWidth_ = 1;
  CFont font_ = kNormalFont;
  int32_t fontSize_ = 12;
  int32_t fontStyle_ = kNormalFace;
};
