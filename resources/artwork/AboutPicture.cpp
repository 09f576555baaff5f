#include "AboutPicture.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Materials.h"

namespace {

constexpr uint32_t kWoodSeed = 0xab07u;

void drawFrame(cairo_t* cr, double w, double h) {
  cairo_set_line_width(cr, 2.0);
  setColour(cr, palette::kBrassDark);
  cairo_rectangle(cr, 4, 4, w - 8, h - 8);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
  setColour(cr, palette::kBrass);
  cairo_rectangle(cr, 8.5, 8.5, w - 17, h - 17);
  cairo_stroke(cr);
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
  insetWell(cr, 12, 12, canvas.width() - 24, canvas.height() - 24);
  drawFrame(cr, w, h);
  const Lettering title{"C059", 22.0, true, true};
  const Lettering line{"C059", 10.0, false, false};
  fillText(cr, "Kelvaro", title, w / 2, 52);
  fillText(cr, "tampura drone", line, w / 2, 66);
  fillText(cr, "Miravel", title, w / 2, 104);
  fillText(cr, "shruti box drone", line, w / 2, 118);
  fillText(cr, "drones for Indian classical music", line, w / 2, 138);
}
