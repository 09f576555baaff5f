// SPDX-License-Identifier: ISC
#include "lv2/ui/StripView.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "lv2/FactoryPresets.h"
#include "lv2/ui/StripTexts.h"
#include "platform/gui/gui/MouseButtons.h"

namespace {

// The wood and ink of the panel above.
constexpr CColor kWood{0xD9, 0xB2, 0x7A, 0xFF};
constexpr CColor kGrain{0x9A, 0x6A, 0x36, 0xFF};
constexpr CColor kInk{0x33, 0x20, 0x0E, 0xFF};
constexpr CColor kBox{0xF6, 0xEC, 0xD4, 0xFF};
constexpr CColor kFaded{0xA0, 0x86, 0x66, 0xFF};

constexpr CCoord kArrow = 11;  // width of a field's arrow zone
// Two less than the pitch, which leaves a gap of 2 between rows.
constexpr CCoord kRow = StripView::kRowPitch - 2;
constexpr CFont kFont = kNormalFontSmall;

// The width of a label as drawn, and the gap after it.
CCoord labelWidth(const char* macRoman) {
  // The 1x1 image is there only to provide a cairo context for measuring; nothing is drawn on it.
  // This lets a field learn its label's width while it is constructed, before any drawing takes
  // place.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  CCoord width;
  {
    // The inner scope ends the draw context's life before the cairo context it was given is
    // destroyed.
    CDrawContext context(cr);
    context.setFont(kFont);
    width = context.getStringWidth(macRoman);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return width + 6;
}

// A labelled box: its label, then the box that shows the value.
class Field : public CView {
public:
  // The label pointer is kept, not the text, so it must outlive the field; the strip passes
  // literals from the static text tables.
  Field(const CRect& size, const char* label)
      : CView(size), label_(label), labelWidth_(labelWidth(label)) {}

  // Everything right of the label, inset by 2 at top and bottom, in the same coordinates as size_.
  // Both the drawing and the click zones derive from it.
  CRect box() const {
    return CRect(size_.left + labelWidth_, size_.top + 2, size_.right, size_.bottom - 2);
  }

  // The wood is painted over the whole field first, so an old value leaves no traces. drawValue()
  // comes last and finds the small font already set, but must choose its own font colour.
  void draw(CDrawContext* context) override {
    context->setFillColor(kWood);
    context->fillRect(size_);
    context->setFont(kFont);
    context->setFontColor(kInk);
    context->drawString(label_, CRect(size_.left, size_.top, size_.left + labelWidth_ - 3,
                                      size_.bottom),
                        false, kRightText);
    const CRect b = box();
    context->setFillColor(kBox);
    context->fillRect(b);
    context->setFrameColor(kGrain);
    context->drawRect(b);
    drawValue(context, b);
  }

protected:
  virtual void drawValue(CDrawContext* context, const CRect& box) = 0;

private:
  const char* label_;
  CCoord labelWidth_;
};

// A value with arrows each side.
class StepField : public Field {
public:
  StepField(const CRect& size, const char* label, StripModel& model, StripControl control,
            std::function<std::string(float)> text, StripView& strip)
      : Field(size, label),
        model_(model),
        control_(control),
        text_(std::move(text)),
        strip_(strip) {}

  // Used for hit testing, for drawing and by StripView::target(), so the three cannot drift apart.
  CRect arrow(int32_t direction) const {
    const CRect b = box();
    return direction < 0 ? CRect(b.left, b.top, b.left + kArrow, b.bottom)
                         : CRect(b.right - kArrow, b.top, b.right, b.bottom);
  }

  bool onMouseDown(CPoint& where, int32_t buttons) override {
    if (!(buttons & kLButton)) return false;
    for (int32_t direction : {-1, 1}) {
      if (arrow(direction).pointInside(where)) change(direction, buttons);
    }
    // A left click between the arrows or on the label changes nothing but still counts as handled.
    return true;
  }
  bool onWheel(const CPoint&, float distance, int32_t buttons) override {
    if (distance == 0.0f) return false;
    // Only the sign of the distance matters: each wheel event makes one step, however far the
    // wheel turned.
    change(distance > 0.0f ? 1 : -1, buttons);
    return true;
  }

protected:
  void drawValue(CDrawContext* context, const CRect& b) override {
    const bool active = model_.has(control_);
    context->setFontColor(active ? kInk : kFaded);
    const std::string text = active ? text_(model_.value(control_)) : "\xD1";  // an em dash
    // The text is confined between the arrow zones; without the port the arrows are left out, but
    // the dash keeps the same place.
    context->drawString(text.c_str(), CRect(b.left + kArrow, b.top, b.right - kArrow, b.bottom));
    if (!active) return;
    cairo_t* cr = context->cairo();
    // The triangles go straight to cairo, so the context's offset is added by hand. In a zone 11
    // wide the tip and the back each sit 3 from an edge, giving an arrow 5 wide and 8 high.
    const CPoint o = context->getOffset();
    for (int32_t direction : {-1, 1}) {
      const CRect a = arrow(direction);
      const double mid = o.v + (a.top + a.bottom) / 2.0;
      const double tip = o.h + (direction < 0 ? a.left + 3 : a.right - 3);
      const double back = o.h + (direction < 0 ? a.right - 3 : a.left + 3);
      cairo_move_to(cr, tip, mid);
      cairo_line_to(cr, back, mid - 4);
      cairo_line_to(cr, back, mid + 4);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, kGrain.red / 255.0, kGrain.green / 255.0, kGrain.blue / 255.0);
      cairo_fill(cr);
    }
  }

private:
  void change(int32_t direction, int32_t buttons) {
    model_.step(control_, direction, (buttons & kShift) != 0);
    // The whole strip is refreshed rather than this field alone, since a changed value can also
    // change the preset shown.
    strip_.refresh();
  }

  StripModel& model_;
  StripControl control_;
  std::function<std::string(float)> text_;
  StripView& strip_;
};

// On or off: a click anywhere flips it.
class SwitchField : public Field {
public:
  SwitchField(const CRect& size, const char* label, StripModel& model, StripControl control,
              const StripTexts& texts, StripView& strip)
      : Field(size, label),
        model_(model),
        control_(control),
        texts_(texts),
        strip_(strip) {}

  bool onMouseDown(CPoint&, int32_t buttons) override {
    if (!(buttons & kLButton)) return false;
    // The model flips the switch whatever the direction, so the 1 is arbitrary.
    model_.step(control_, 1, false);
    strip_.refresh();
    return true;
  }

protected:
  void drawValue(CDrawContext* context, const CRect& b) override {
    const bool active = model_.has(control_);
    const bool on = active && model_.value(control_) > 0.5f;
    context->setFontColor(active ? kInk : kFaded);
    // The base class set the plain font for the label; it is set again here so that "on" stands
    // out in bold.
    context->setFont(kFont, 0, on ? kBoldFace : kNormalFace);
    context->drawString(!active ? "\xD1" : on ? texts_.on : texts_.off, b);
  }

private:
  StripModel& model_;
  StripControl control_;
  const StripTexts& texts_;
  StripView& strip_;
};

// Text only: the current preset.
class PresetField : public Field {
public:
  PresetField(const CRect& size, const char* label, const StripModel& model, const char* none)
      : Field(size, label), model_(model), none_(none) {
    setMouseEnabled(false);
  }

protected:
  void drawValue(CDrawContext* context, const CRect& b) override {
    // Worked out afresh at each drawing, so no copy can go stale, but the field must be marked
    // dirty whenever a port, file or program changes.
    const std::optional<size_t> preset = model_.currentPreset();
    const DroneFamily family = model_.family();
    context->setFontColor(preset ? kInk : kFaded);
    // The factory programs' names are plain ASCII, the same in Mac Roman.
    context->drawString(preset ? factoryPresets(family)[*preset].name.c_str() : none_, b);
  }

private:
  const StripModel& model_;
  const char* none_;
};

std::string printed(const char* format, double value) {
  char text[32];
  // snprintf cuts off and terminates text that would overrun the buffer. 440 with "%.1f Hz" gives
  // "440.0 Hz".
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Lays out the fields in two rows, or three for a tampura, whose extra row holds tempo sync and
// variation. The fields keep references to the model and to this view, so the model must outlive
// the strip. The texts are fixed at construction; another language needs a new strip.
StripView::StripView(CCoord width, StripModel& model, int32_t language, bool tampura)
    : CViewContainer(CRect(0, 0, width, heightFor(tampura))) {
  const StripTexts& texts = stripTexts(language);
  // A field from `from` to `to` (shares of the width) on a row.
  const auto cell = [width](int32_t row, double from, double to) {
    const CCoord top = 3 + row * kRowPitch;
    // At a width of 600, shares 0.3 to 0.65 give 182 to 388, and the next field starts at 392, so
    // neighbours stay 4 apart. A field reaching 1.0 ends 4 before the edge.
    return CRect(static_cast<CCoord>(from * width) + 2, top,
                 to >= 1.0 ? width - 4 : static_cast<CCoord>(to * width) - 2, top + kRow);
  };
  const auto place = [this](StripControl control, CView* field) {
    // Remembered by control so that target() can find the field again.
    fields[static_cast<size_t>(control)] = field;
    addView(field);
  };
  place(StripControl::SaNote,
        new StepField(cell(0, 0.0, 0.3), texts.saNote, model, StripControl::SaNote,
                      [language](float note) {
                        return saNoteText(static_cast<int32_t>(std::lround(note)), language);
                      },
                      *this));
  place(StripControl::A4, new StepField(cell(0, 0.3, 0.65), texts.a4, model, StripControl::A4,
                                        [](float hz) { return printed("%.1f Hz", hz); }, *this));
  place(StripControl::Quality,
        new StepField(cell(0, 0.65, 1.0), texts.quality, model, StripControl::Quality,
                      [&texts](float q) {
                        const long i = std::lround(q);
                        // The check keeps a value outside 0 to 2 from reading past the three
                        // names; it shows as empty text. Capturing `texts` by reference is sound
                        // because it names a static table.
                        return std::string(i >= 0 && i <= 2 ? texts.qualities[i] : "");
                      },
                      *this));
  if (tampura) {
    place(StripControl::TempoSync, new SwitchField(cell(1, 0.0, 0.45), texts.tempoSync, model,
                                                   StripControl::TempoSync, texts, *this));
    place(StripControl::Variation,
          new StepField(cell(1, 0.45, 1.0), texts.variation, model, StripControl::Variation,
                        [](float percent) { return printed("%.0f %%", percent); }, *this));
  }
  // Not entered in `fields`, since no StripControl stands for it and it has nothing to click.
  addView(new PresetField(cell(tampura ? 2 : 1, 0.0, 1.0), texts.preset, model,
                          texts.ownSettings));
  refresh();
}

void StripView::refresh() {
  setDirty();
  // The children are marked one by one besides the container, so that each field redraws its
  // value.
  for (CView* child : children()) child->setDirty();
}

CRect StripView::target(StripControl control, int32_t direction) const {
  const CView* field = fields[static_cast<size_t>(control)];
  // A dynamic_cast of a null pointer gives null, so a null entry falls through both tests to the
  // empty rectangle. For a switch the direction is ignored and the whole box is the target.
  if (const auto* step = dynamic_cast<const StepField*>(field)) return step->arrow(direction);
  if (const auto* flip = dynamic_cast<const SwitchField*>(field)) return flip->box();
  return CRect();
}

// The wood under and between the fields, with a line of grain along the panel's edge; in the
// coordinates of the strip's container, as the background is drawn.
void StripView::drawRect(CDrawContext* context, const CRect& area) {
  CRect whole(0, 0, getWidth(), getHeight());
  CRect wanted = area;
  context->setFillColor(kWood);
  // `area` is relative to the strip, so it is clipped to the strip's own bounds first and only
  // then moved to its place in the container.
  context->fillRect(whole.intersect(wanted).offset(size_.left, size_.top));
  context->setFrameColor(kGrain);
  context->drawLine(CPoint(size_.left, size_.top), CPoint(size_.right, size_.top));
  // Comes last so that what the container draws lies over the wood instead of being covered by it.
  CViewContainer::drawRect(context, area);
}
