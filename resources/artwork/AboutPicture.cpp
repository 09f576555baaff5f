// SPDX-License-Identifier: ISC
#include "resources/artwork/AboutPicture.h"

#include <numbers>

#include "resources/artwork/Canvas.h"
#include "resources/artwork/Emblems.h"
#include "resources/artwork/Lettering.h"
#include "resources/artwork/Materials.h"

namespace {

// Paints a fixed composition back to front: wood over the whole canvas, a well inset by the
// margin, the brass frame, two emblems, then the lettering and divider. Later layers cover earlier
// ones, so the call order matters. The helpers share one cairo context and leave their colour and
// line width set on it, so each sets what it needs before painting.
constexpr uint32_t kWoodSeed = 0xab07u;
constexpr int kMargin = 10;

// A small brass lozenge, the ornament of the frame's corners and of the divider.
void lozenge(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r, y);
  cairo_close_path(cr);
  setColour(cr, palette::kBrass);
  cairo_fill_preserve(cr);
  setColour(cr, palette::kBrassDark);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Ivory card framed by a heavy and a fine brass line, a lozenge with a ring in each corner.
void drawFrame(cairo_t* cr, double w, double h) {
  // With a margin of 10 the heavy line is centred on 13 and covers 12 to 14, while the fine one at
  // 16.5 covers 16 to 17; both fill whole units and stay sharp.
  const double left = kMargin, top = kMargin, right = w - kMargin, bottom = h - kMargin;
  cairo_set_line_width(cr, 2.0);
  setColour(cr, palette::kBrassDark);
  cairo_rectangle(cr, left + 3, top + 3, right - left - 6, bottom - top - 6);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
  setColour(cr, palette::kBrass);
  cairo_rectangle(cr, left + 6.5, top + 6.5, right - left - 13, bottom - top - 13);
  cairo_stroke(cr);
  const double corners[][2] = {{left + 4, top + 4}, {right - 4, top + 4},
                               {left + 4, bottom - 4}, {right - 4, bottom - 4}};
  // Drawn after both lines, because the ivory disc hides their crossing before the lozenge goes on
  // top.
  for (const auto& c : corners) {
    cairo_arc(cr, c[0], c[1], 5.5, 0, 2 * std::numbers::pi);
    setColour(cr, palette::kIvory);
    cairo_fill_preserve(cr);
    setColour(cr, palette::kBrassDark);
    cairo_stroke(cr);
    lozenge(cr, c[0], c[1], 3.5);
  }
}

// A fine line with a lozenge in its middle, between the two names.
void drawDivider(cairo_t* cr, double x, double y, double halfWidth) {
  cairo_set_line_width(cr, 1.0);
  setColour(cr, palette::kBrassDark, 0.8);
  // The half-unit shift makes the line fill one row. It stops 5 short of the centre and the
  // lozenge reaches 3, leaving a gap of 2 on either side.
  cairo_move_to(cr, x - halfWidth, y + 0.5);
  cairo_line_to(cr, x - 5, y + 0.5);
  cairo_move_to(cr, x + 5, y + 0.5);
  cairo_line_to(cr, x + halfWidth, y + 0.5);
  cairo_stroke(cr);
  lozenge(cr, x, y + 0.5, 3);
}

void fillText(cairo_t* cr, const char* text, const Lettering& style, double x, double y) {
  textPath(cr, text, style, x, y, Align::Centre);
  setColour(cr, palette::kInk);
  cairo_fill(cr);
}

}  // namespace

void drawAboutPicture(Canvas& canvas) {
  cairo_t* cr = canvas.context();
  const double w = canvas.width(), h = canvas.height();
  paintWood(canvas, 0, 0, canvas.width(), canvas.height(), kWoodSeed);
  insetWell(cr, kMargin, kMargin, canvas.width() - 2 * kMargin, canvas.height() - 2 * kMargin);
  drawFrame(cr, w, h);
  drawTampuraEmblem(cr, 44, 28, 96);
  // At width 240 the box is centred on 198 and spans 173 to 223, just within the fine frame line
  // at 223.5.
  drawShrutiBoxEmblem(cr, w - 42, 92, 50);
  const Lettering title{"C059", 20.0, true, true};
  const Lettering kind{"C059", 10.0, false, true};
  const Lettering line{"C059", 9.5, false, false};
  const double centre = w / 2;
  fillText(cr, "Kelvaro", title, centre, 50);
  fillText(cr, "the tampura", kind, centre, 62);
  drawDivider(cr, centre, 74, 34);
  fillText(cr, "Miravel", title, centre, 100);
  fillText(cr, "the shruti box", kind, centre, 112);
  fillText(cr, "Drones to accompany Indian classical music", line, centre, 138);
}
