// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CDrawContext.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <string>

#include "platform/gui/gui/MacRoman.h"

namespace {

// Cairo takes components in 0..1, so 127 becomes about 0.498; the colour is passed without
// premultiplying it by alpha.
void setSource(cairo_t* cr, const CColor& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Whether fontconfig knows a face of exactly this family (not just a substitute for it).
bool familyInstalled(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return false;
  // FcFontMatch expects a pattern that has been through both substitutions, the configured rules
  // first and then the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // A match usually comes back even when the family is absent, because fontconfig picks the
  // nearest face; only comparing the returned family name tells the two cases apart.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  if (match) {
    FcChar8* matched = nullptr;
    // The string belongs to the match, so it is compared before the match is destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
      found = FcStrCmpIgnoreCase(matched, reinterpret_cast<const FcChar8*>(family)) == 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// The face the panel texts are drawn in: the first installed family with Helvetica's metrics,
// else the desktop's sans-serif. Looked up once.
const char* panelFamily() {
  // The result is a pointer to a string literal and stays valid; a font installed while the
  // program runs is not noticed.
  static const char* const family = [] {
    for (const char* candidate : {"Nimbus Sans", "Nimbus Sans L", "Liberation Sans"})
      if (familyInstalled(candidate)) return candidate;
    return "sans-serif";
  }();
  return family;
}

}  // namespace

CDrawContext::CDrawContext(cairo_t* cairo) : cairo_(cairo) {}

// Only records the choice; cairo sees it when selectFont() runs. A negative size counts as 0, so
// kNormalFontSmall with size 0 or -1 gives 10.
void CDrawContext::setFont(CFont font, int32_t size, int32_t style) {
  font_ = font;
  fontSize_ = size > 0 ? size : standardFontSize(font);
  fontStyle_ = style;
}

void CDrawContext::fillRect(const CRect& rect) {
  if (rect.isEmpty() || fillColor_.alpha == 0) return;
  setSource(cairo_, fillColor_);
  cairo_rectangle(cairo_, rect.left + offset_.h, rect.top + offset_.v, rect.width(),
                  rect.height());
  cairo_fill(cairo_);
}

void CDrawContext::drawRect(const CRect& rect) {
  if (rect.isEmpty() || frameColor_.alpha == 0 || lineWidth_ <= 0) return;
  // Lines lie inside the rectangle, centred on pixel centres so that they stay sharp.
  const double half = lineWidth_ / 2.0;
  setSource(cairo_, frameColor_);
  cairo_set_line_width(cairo_, lineWidth_);
  // Half a line is taken off each side: a 10 pixel wide rectangle at 0 with line width 1 gets a
  // path from 0.5 to 9.5, whose stroke covers exactly 0 to 10.
  cairo_rectangle(cairo_, rect.left + offset_.h + half, rect.top + offset_.v + half,
                  rect.width() - lineWidth_, rect.height() - lineWidth_);
  cairo_stroke(cairo_);
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
  if (frameColor_.alpha == 0 || lineWidth_ <= 0) return;
  // The same half-pixel shift as in drawRect: a horizontal line of width 1 at v = 5 is centred on
  // 5.5 and fills pixel row 5, where a path at 5 would blur over rows 4 and 5.
  const double half = lineWidth_ / 2.0;
  setSource(cairo_, frameColor_);
  cairo_set_line_width(cairo_, lineWidth_);
  cairo_move_to(cairo_, from.h + offset_.h + half, from.v + offset_.v + half);
  cairo_line_to(cairo_, to.h + offset_.h + half, to.v + offset_.v + half);
  cairo_stroke(cairo_);
}

// Changes the font state of the cairo context, so both callers wrap it in cairo_save and
// cairo_restore. Measuring and drawing share it, which keeps getStringWidth in step with
// drawString.
void CDrawContext::selectFont() {
  cairo_select_font_face(cairo_, panelFamily(),
                         (fontStyle_ & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC
                                                    : CAIRO_FONT_SLANT_NORMAL,
                         (fontStyle_ & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD
                                                  : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo_, fontSize_);
  // Grey antialiasing with light hinting keeps 10-pixel texts legible on any background.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  // Cairo copies the options, so they can be destroyed right after.
  cairo_set_font_options(cairo_, options);
  cairo_font_options_destroy(options);
}

void CDrawContext::drawString(const char* macRoman, const CRect& rect, bool opaque,
                              CHoriTxtAlign align) {
  // The background is filled even when the text is null or empty, so an opaque call with no text
  // still erases what was there.
  if (opaque) fillRect(rect);
  if (!macRoman || !*macRoman || rect.isEmpty()) return;
  const std::string text = macRomanToUTF8(macRoman);

  cairo_save(cairo_);
  const double left = rect.left + offset_.h;
  const double top = rect.top + offset_.v;
  cairo_rectangle(cairo_, left, top, rect.width(), rect.height());
  cairo_clip(cairo_);
  selectFont();

  cairo_text_extents_t extents;
  cairo_text_extents(cairo_, text.c_str(), &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cairo_, &font);

  // With a rectangle 100 wide and an advance of 40, left-aligned text starts at left + 1,
  // right-aligned at left + 60 and centred at left + 30. Text wider than the rectangle starts left
  // of it when centred or right-aligned, and the clip cuts it.
  double x = left + 1;
  if (align == kRightText) x = left + rect.width() - extents.x_advance;
  else if (align == kCenterText) x = left + (rect.width() - extents.x_advance) / 2.0;
  // The line (ascent over descent) is centred in the rectangle; whole pixels keep it sharp.
  const double baseline = top + (rect.height() - (font.ascent + font.descent)) / 2.0 + font.ascent;

  setSource(cairo_, fontColor_);
  cairo_move_to(cairo_, std::round(x), std::round(baseline));
  cairo_show_text(cairo_, text.c_str());
  cairo_restore(cairo_);
}

CCoord CDrawContext::getStringWidth(const char* macRoman) {
  if (!macRoman || !*macRoman) return 0;
  const std::string text = macRomanToUTF8(macRoman);
  cairo_save(cairo_);
  selectFont();
  cairo_text_extents_t extents;
  cairo_text_extents(cairo_, text.c_str(), &extents);
  cairo_restore(cairo_);
  // The advance, not the inked width, is returned, so trailing spaces count.
  return static_cast<CCoord>(std::lround(extents.x_advance));
}
