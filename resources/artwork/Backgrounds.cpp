// SPDX-License-Identifier: ISC
#include "resources/artwork/Backgrounds.h"

#include "resources/artwork/Canvas.h"
#include "resources/artwork/Emblems.h"
#include "resources/artwork/Lettering.h"
#include "resources/artwork/Materials.h"
#include "resources/artwork/PanelLayout.h"

namespace {

constexpr uint32_t kWoodSeed = 0x4b56u;
// The fader wells are a darker stain over the wood, so each ivory track stands out in its well.
constexpr Colour kFaderStain{0.42, 0.26, 0.12};
constexpr double kFaderStainOpacity = 0.28;
// Wells stop short of the panel's edge bevel; the fader wells end above the gap row.
constexpr int kWellRight = layout::kWidth - 4;
constexpr int kFaderWellTop = layout::kFaderTop - 3, kFaderWellBottom = 186;

// The fader column wells hold the track, and below it the level text.
void drawFaderWells(cairo_t* cr) {
  for (int c = 0; c < layout::kColumns; ++c) {
    const int left = layout::columnLeft(layout::kFaderLeft, c) - 3;
    insetWell(cr, left, kFaderWellTop, 29, kFaderWellBottom - kFaderWellTop, kFaderStain,
              kFaderStainOpacity);
  }
}

// One well per row of boxes, from its first control to the panel's right edge.
void drawRowWell(cairo_t* cr, int left, int top) {
  insetWell(cr, left, top, kWellRight - left, layout::kRowHeight);
}

// The instrument's name, cut into the free area left of the fader columns: dark letters with a
// light edge below and right, as if engraved.
void drawName(cairo_t* cr, const char* name) {
  const Lettering style{"C059", 19.0, true, true};
  constexpr double kCentre = 51.0, kBaseline = 48.0;
  cairo_save(cr);
  textPath(cr, name, style, kCentre + 0.7, kBaseline + 0.8, Align::Centre);
  cairo_set_source_rgba(cr, 1.0, 0.95, 0.82, 0.75);
  cairo_fill(cr);
  textPath(cr, name, style, kCentre, kBaseline, Align::Centre);
  setColour(cr, palette::kInk);
  cairo_fill(cr);
  engraveHorizontal(cr, 22, 80, 56);
  cairo_restore(cr);
}

// The panel's edge: a light bevel along the top and left, a dark one along the bottom and right.
void drawEdge(cairo_t* cr, int width, int height) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1.0, 0.96, 0.86, 0.7);
  cairo_move_to(cr, 0.5, height);
  cairo_line_to(cr, 0.5, 0.5);
  cairo_line_to(cr, width, 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.25, 0.13, 0.05, 0.8);
  cairo_move_to(cr, 1, height - 0.5);
  cairo_line_to(cr, width - 0.5, height - 0.5);
  cairo_line_to(cr, width - 0.5, 1);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.25, 0.13, 0.05, 0.25);
  cairo_rectangle(cr, 2.5, 2.5, width - 5, height - 5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

enum class Instrument { Tampura, ShrutiBox };

void drawPanel(Canvas& canvas, Instrument instrument) {
  cairo_t* cr = canvas.context();
  const bool tampura = instrument == Instrument::Tampura;
  paintWood(canvas, 0, 0, canvas.width(), canvas.height(), kWoodSeed);
  drawEdge(cr, canvas.width(), canvas.height());
  drawFaderWells(cr);
  if (tampura) drawRowWell(cr, layout::kSpeedBoxLeft - 1, layout::kGapRowTop);
  for (int top : layout::kPitchRowTops) drawRowWell(cr, layout::kResetLeft - 1, top);
  // Lines between the free area and the columns, and above the bottom line of texts.
  engraveVertical(cr, 103, 22, 166);
  engraveHorizontal(cr, 5, layout::kWidth - 5, 249);
  drawName(cr, tampura ? "Kelvaro" : "Miravel");
  if (tampura) drawTampuraEmblem(cr, 51, 66, 104);
  else drawShrutiBoxEmblem(cr, 51, 125, 62);
}

}  // namespace

void drawKelvaroBackground(Canvas& canvas) { drawPanel(canvas, Instrument::Tampura); }

void drawMiravelBackground(Canvas& canvas) { drawPanel(canvas, Instrument::ShrutiBox); }
