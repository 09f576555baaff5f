// SPDX-License-Identifier: ISC
#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/platform/gui/GuiFixtures.h"
#include "platform/gui/gui/CDrawContext.h"

using gui_fixtures::inkBox;
using gui_fixtures::pixelAt;

namespace {

// The background that inkBox() is given, matching the white the canvas is painted with.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// A white canvas with a drawing context on it.
class Canvas : public ::testing::Test {
protected:
  Canvas()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 40)),
        cr_(cairo_create(surface_)),
        context_(cr_) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~Canvas() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  // Draws the text in red and returns the box around everything that is no longer white. It does
  // not clear the canvas first, so repaint it white between two calls, or the box spans both
  // texts.
  CRect inkOf(const char* text, const CRect& rect, CHoriTxtAlign align, CFont font = kNormalFont) {
    context_.setFont(font);
    context_.setFontColor(kRedCColor);
    context_.drawString(text, rect, false, align);
    return inkBox(surface_, kOpaqueWhite);
  }

  // Members are initialised in this order, and each is made from the one before, so the order must
  // stay.
  cairo_surface_t* surface_;
  cairo_t* cr_;
  CDrawContext context_;
};

}  // namespace

TEST_F(Canvas, StringInkIsFontColouredAndStaysInsideTheRectangle) {
  const CRect rect(20, 10, 50, 22);
  // Wider than the rectangle: the clip must hold it in.
  const CRect ink = inkOf("Pancham Madhyam", rect, kLeftText);
  ASSERT_FALSE(ink.isEmpty());
  // The intersection equals the ink only if no ink lies outside the rectangle.
  EXPECT_EQ(ink.intersect(rect), ink) << ink.left << "," << ink.top << " " << ink.right << ","
                                      << ink.bottom;
  bool red = false;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) {
      const auto p = pixelAt(surface_, x, y);
      // Smoothed edges blend red with white, so one nearly pure pixel is enough.
      if (p.r == 255 && p.g < 60 && p.b < 60) red = true;
    }
  EXPECT_TRUE(red) << "no pixel in the font colour";
}

TEST_F(Canvas, AlignmentPlacesTheInk) {
  const CRect rect(10, 5, 110, 35);
  const CRect left = inkOf("Sa", rect, kLeftText);
  // The ink has to start at x 11 to 13: at least one pixel clear of the edge, with a little room
  // for the letter's own side space.
  EXPECT_GE(left.left, rect.left + 1);
  EXPECT_LE(left.left, rect.left + 3);

  // Wipes the previous text, which would otherwise count as ink of the next one.
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  const CRect right = inkOf("Sa", rect, kRightText);
  EXPECT_LE(right.right, rect.right);
  EXPECT_GE(right.right, rect.right - 3);

  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  const CRect centred = inkOf("Sa", rect, kCenterText);
  const int middle = (rect.left + rect.right) / 2;
  // The middle is (10 + 110) / 2 = 60; two pixels of slack cover the integer halves and uneven
  // space beside the letters.
  EXPECT_LE(std::abs((centred.left + centred.right) / 2 - middle), 2);
  // Vertically centred: about as much room above the letters as below them.
  const int above = centred.top - rect.top;
  const int below = rect.bottom - centred.bottom;
  EXPECT_LE(std::abs(above - below), 4) << above << " above, " << below << " below";
}

TEST_F(Canvas, SmallFontIsSmaller) {
  // The whole canvas, so that neither text is cut by the clip and the sizes can be compared.
  const CRect rect(0, 0, 120, 40);
  const CRect normal = inkOf("Main", rect, kLeftText, kNormalFont);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  const CRect small = inkOf("Main", rect, kLeftText, kNormalFontSmall);
  EXPECT_LT(small.width(), normal.width());
  EXPECT_LT(small.height(), normal.height());
  // Set again because inkOf() left the small font selected, and the width is measured in the
  // current font.
  context_.setFont(kNormalFont);
  EXPECT_NEAR(context_.getStringWidth("Main"), normal.width(), 3);
}

TEST_F(Canvas, EmptyTextDrawsNothingUnlessOpaque) {
  const CRect rect(10, 10, 30, 20);
  EXPECT_TRUE(inkOf("", rect, kLeftText).isEmpty());
  context_.setFillColor(kBlackCColor);
  // With the opaque flag the rectangle is filled even without any text, so the ink is exactly the
  // rectangle.
  context_.drawString("", rect, true, kLeftText);
  EXPECT_EQ(inkBox(surface_, kOpaqueWhite), rect);
}

TEST_F(Canvas, FillsAndOutlinesFollowTheOffset) {
  context_.setOffset(CPoint(5, 7));
  context_.setFillColor(kBlackCColor);
  context_.fillRect(CRect(0, 0, 10, 4));
  EXPECT_EQ(inkBox(surface_, kOpaqueWhite), CRect(5, 7, 15, 11));
  // A transparent fill leaves what is below.
  context_.setFillColor(kTransparentCColor);
  // With the offset this would cover (25, 27) to (45, 37), which is on the canvas, so any paint
  // would enlarge the box.
  context_.fillRect(CRect(20, 20, 40, 30));
  EXPECT_EQ(inkBox(surface_, kOpaqueWhite), CRect(5, 7, 15, 11));

  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  context_.drawRect(CRect(0, 0, 10, 10));
  // The outline stays within the 10 × 10 rectangle moved by the offset, with no line width
  // spilling over its edges.
  EXPECT_EQ(inkBox(surface_, kOpaqueWhite), CRect(5, 7, 15, 17));
  const auto inside = pixelAt(surface_, 10, 12);
  EXPECT_EQ(inside.r, 255);  // an outline, not a fill
}
