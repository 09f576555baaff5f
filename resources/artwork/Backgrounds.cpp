#include "Backgrounds.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Materials.h"
#include "PanelLayout.h"

namespace {

constexpr uint32_t kWoodSeed = 0x4b56u;

// The fader column wells hold the track, and below it the level text.
void drawFaderWells(cairo_t* cr) {
  for (int c = 0; c < layout::kColumns; ++c) {
    const int left = layout::columnLeft(layout::kFaderLeft, c) - 4;
    insetWell(cr, left, layout::kFaderTop - 3, 31, 186 - (layout::kFaderTop - 3));
  }
}

// One well per row of boxes, from its first control to the panel's right edge.
void drawRowWell(cairo_t* cr, int left, int top) {
  insetWell(cr, left, top, layout::kWidth - 2 - left, layout::kRowHeight);
}

// The instrument's name, cut into the free area left of the fader columns.
void drawName(cairo_t* cr, const char* name) {
  const Lettering style{"C059", 19.0, true, true};
  cairo_save(cr);
  textPath(cr, name, style, 51.5, 101.0, Align::Centre);
  cairo_set_source_rgba(cr, 1.0, 0.95, 0.82, 0.7);
  cairo_fill(cr);
  textPath(cr, name, style, 51.0, 100.0, Align::Centre);
  setColour(cr, palette::kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawPanel(Canvas& canvas, const char* name, bool gapRow) {
  cairo_t* cr = canvas.context();
  paintWood(canvas, 0, 0, canvas.width(), canvas.height(), kWoodSeed);
  drawFaderWells(cr);
  if (gapRow) drawRowWell(cr, layout::kSpeedBoxLeft - 1, layout::kGapRowTop);
  for (int top : layout::kPitchRowTops) drawRowWell(cr, layout::kResetLeft - 1, top);
  engraveHorizontal(cr, 4, layout::kWidth - 4, 249);
  drawName(cr, name);
}

}  // namespace

void drawKelvaroBackground(Canvas& canvas) { drawPanel(canvas, "Kelvaro", true); }

void drawMiravelBackground(Canvas& canvas) { drawPanel(canvas, "Miravel", false); }
