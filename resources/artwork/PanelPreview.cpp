// SPDX-License-Identifier: ISC
#include "resources/artwork/PanelPreview.h"

#include <cairo.h>

#include <cstdio>

#include "resources/artwork/Lettering.h"
#include "resources/artwork/Materials.h"
#include "resources/artwork/PanelLayout.h"

namespace {

// A picture read back from the resources; null surface on failure.
class Loaded {
public:
  // Builds names such as dir/bmp10001.png. On a failed read cairo still returns a surface object,
  // one that carries an error status, which is what ok() tests.
  Loaded(const std::string& dir, int id)
      : surface_(cairo_image_surface_create_from_png(
            (dir + "/bmp" + std::to_string(id) + ".png").c_str())) {}
  ~Loaded() { cairo_surface_destroy(surface_); }
  // Each object owns its surface; a copy would destroy it a second time.
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

private:
  cairo_surface_t* surface_;
};

// Draws one state of a picture (state 0 for single pictures) with its top-left at (x, y).
void place(cairo_t* cr, const Loaded& picture, int x, int y, int states = 1, int state = 0) {
  // The states are stacked downwards at equal height, so a 14-pixel picture with two states gives
  // 7 each.
  const int h = picture.height() / states;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, picture.width(), h);
  cairo_clip(cr);
  // The whole picture is shifted up until the wanted state lies at y, and the clip hides the
  // others. For y = 204, state 1 and h = 7 the picture starts at 197.
  cairo_set_source_surface(cr, picture.surface(), x, y - state * h);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A text as the editor draws it: ink on transparent, 12 pixels high.
void label(cairo_t* cr, const char* text, int x, int y, int width, Align align, double size) {
  const Lettering style{"DejaVu Sans", size, false, false};
  // textPath expects the point to align on, not a box: x = 76 with width 22 becomes 87 when
  // centred.
  const double anchor = align == Align::Left     ? x
                        : align == Align::Centre ? x + width / 2.0
                                                 : x + width;
  // The baseline lies 10 below the top, leaving 2 pixels for descenders.
  textPath(cr, text, style, anchor, y + 10, align);
  setColour(cr, palette::kInk);
  cairo_fill(cr);
}

// Loads every control picture up front, so one ok() call settles whether the preview can be
// composed before any drawing starts.
struct Controls {
  Loaded fileButton, stringSwitch, track, handle, increment, decrement, fuzzTrack, fuzzHandle,
      reset;
  explicit Controls(const std::string& dir)
      : fileButton(dir, 10001), stringSwitch(dir, 10002), track(dir, 10004), handle(dir, 10203),
        increment(dir, 10005), decrement(dir, 10006), fuzzTrack(dir, 10030),
        fuzzHandle(dir, 10031), reset(dir, 10051) {}
  bool ok() const {
    return fileButton.ok() && stringSwitch.ok() && track.ok() && handle.ok() && increment.ok() &&
           decrement.ok() && fuzzTrack.ok() && fuzzHandle.ok() && reset.ok();
  }
};

// The two 7-pixel halves stand one above the other, with the value in the 22 pixels to their
// right. A pressed box shows its increment half down; the decrement stays up.
void placeNumberBox(cairo_t* cr, const Controls& c, int x, int y, const char* text, bool down) {
  place(cr, c.increment, x, y, 2, down ? 1 : 0);
  place(cr, c.decrement, x, y + 7, 2, 0);
  label(cr, text, x + 14, y, 22, Align::Centre, 10);
}

// Draws sample values and a mixture of up and down states, so both images of the buttons can be
// judged. Without tampura, the string headings and the whole gap row are left out, while the other
// controls remain.
void placeControls(cairo_t* cr, const Controls& c, bool tampura) {
  using namespace layout;
  static const char* const kHeadings[] = {"Pa/Ma", "Jora", "Jora", "Jora", "Karaj", "Main"};
  static const int kHeadingLefts[] = {106, 146, 186, 225, 264, 303};
  static const int kHeadingWidths[] = {36, 31, 31, 31, 31, 31};
  // Starting at 5 leaves just the last heading, "Main".
  for (int i = tampura ? 0 : 5; i < kColumns; ++i)
    label(cr, kHeadings[i], kHeadingLefts[i], kHeadingTop, kHeadingWidths[i], Align::Centre, 11);
  // The comparison serves as the state number: the button at 170 is drawn with state 1, the others
  // with 0.
  for (int left : kFileButtonLefts) place(cr, c.fileButton, left, kFileButtonTop, 2, left == 170);
  // Strings 0 and 3 get state 1.
  for (int i = 0; i < kStrings; ++i)
    place(cr, c.stringSwitch, columnLeft(kSwitchLeft, i), kSwitchTop, 2, i % 3 == 0);
  for (int col = 0; col < kColumns; ++col) {
    const int x = columnLeft(kFaderLeft, col);
    place(cr, c.track, x, kFaderTop);
    // Each handle sits 17 pixels lower than the one before, from 54 in the first column to 139 in
    // the last, and is painted after its track so that it lies on top.
    place(cr, c.handle, x, kFaderTop + 20 + 17 * col);
    cairo_set_source_rgb(cr, 0.97, 0.94, 0.86);
    // A light field behind the level text, which must be filled before the label.
    cairo_rectangle(cr, x, kLevelTextTop, 23, 11);
    cairo_fill(cr);
    label(cr, "-6.0", x, kLevelTextTop, 23, Align::Centre, 9);
  }
  label(cr, "dB", 88, 174, 16, Align::Left, 11);
  if (tampura) {
    label(cr, "Duration", 3, kGapRowTop, 55, Align::Right, 11);
    placeNumberBox(cr, c, kSpeedBoxLeft, kGapRowTop, "100", false);
    for (int i = 0; i < kStrings; ++i)
      placeNumberBox(cr, c, columnLeft(kBoxLeft, i), kGapRowTop, "1.0", false);
    place(cr, c.fuzzTrack, kFuzzLeft, kGapRowTop);
    place(cr, c.fuzzHandle, kFuzzLeft + 10, kGapRowTop);
  }
  static const char* const kRowNames[] = {"Semi tone", "Cent", "Tenth"};
  for (int row = 0; row < 3; ++row) {
    const int top = kPitchRowTops[row];
    label(cr, kRowNames[row], 3, top + 1, 80, Align::Right, 11);
    place(cr, c.reset, kResetLeft, top, 2, row == 1);
    // The third column shows its boxes pressed in every pitch row.
    for (int col = 0; col < kColumns; ++col)
      placeNumberBox(cr, c, columnLeft(kBoxLeft, col), top, row == 0 ? "-12" : "0", col == 2);
  }
  label(cr, "About", 4, kBottomLineTop, 54, Align::Centre, 9);
  label(cr, "Version 1.0.0", 65, kBottomLineTop, 180, Align::Left, 9);
  label(cr, "(c) the maker", 150, kBottomLineTop, 150, Align::Right, 9);
}

// Reads all pictures first and gives up before creating any output if one is missing. The
// background sets the size of the preview and is painted first, since the controls go over it. A
// read failure returns false without a message; a write failure is also reported on stderr.
bool writePreview(const std::string& dir, int backgroundId, bool tampura,
                  const std::string& path) {
  const Loaded background(dir, backgroundId);
  const Controls controls(dir);
  if (!background.ok() || !controls.ok()) return false;
  cairo_surface_t* out =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, background.width(), background.height());
  cairo_t* cr = cairo_create(out);
  place(cr, background, 0, 0);
  placeControls(cr, controls, tampura);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  if (!ok) std::fprintf(stderr, "drones_generate_artwork: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

bool writePanelPreviews(const std::string& resourcesDir, const std::string& previewDir) {
  // If the first preview fails, the second is not attempted.
  return writePreview(resourcesDir, 10000, true, previewDir + "/kelvaro-preview.png") &&
         writePreview(resourcesDir, 10200, false, previewDir + "/miravel-preview.png");
}
