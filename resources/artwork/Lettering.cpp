// SPDX-License-Identifier: ISC
#include "resources/artwork/Lettering.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace {

// Leaves face, size and font options set on the context, so textPath draws with the very settings
// textWidth has just measured with.
void selectFace(cairo_t* cr, const Lettering& style) {
  cairo_select_font_face(cr, style.family,
                         style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  // cairo_set_font_options has taken a copy, so this one can go.
  cairo_font_options_destroy(options);
}

}  // namespace

double textWidth(cairo_t* cr, std::string_view text, const Lettering& style) {
  selectFace(cr, style);
  // A string_view need not end in a zero byte, which cairo requires.
  const std::string owned(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, owned.c_str(), &extents);
  return extents.x_advance;
}

void textPath(cairo_t* cr, std::string_view text, const Lettering& style, double x, double y,
              Align align) {
  const double width = textWidth(cr, text, style);
  // With x = 100 and a width of 30, the text starts at 100, 85 or 70.
  const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  const std::string owned(text);
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, owned.c_str());
}

void releaseLettering() {
  // Cairo's caches hold fontconfig objects, so they must go before FcFini.
  cairo_debug_reset_static_data();
  FcFini();
}
