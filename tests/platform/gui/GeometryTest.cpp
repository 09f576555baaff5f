// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include "platform/gui/gui/CFont.h"
#include "platform/gui/gui/Geometry.h"
#include "platform/gui/gui/MacRoman.h"

// Pins down the arithmetic that drawing and hit testing rest on: rectangles that leave out their
// right and bottom edges, their union, intersection and moves, the point size of the standard
// fonts, and the conversion of Mac Roman text to UTF-8. Each test is a plain comparison of values,
// with no window, frame or shared state, so they can run in any order.
TEST(Geometry, RectanglesAreHalfOpen) {
  const CRect r(10, 20, 30, 40);
  EXPECT_EQ(r.width(), 20);
  EXPECT_EQ(r.height(), 20);
  EXPECT_TRUE(r.pointInside(CPoint(10, 20)));
  EXPECT_TRUE(r.pointInside(CPoint(29, 39)));
  EXPECT_FALSE(r.pointInside(CPoint(30, 20)));
  EXPECT_FALSE(r.pointInside(CPoint(10, 40)));
  EXPECT_FALSE(r.intersects(CRect(30, 20, 40, 40)));  // touching edges do not meet
  EXPECT_TRUE(r.intersects(CRect(29, 39, 40, 50)));
}

TEST(Geometry, UniteAndIntersect) {
  const CRect a(0, 0, 10, 10);
  const CRect b(5, 5, 20, 15);
  EXPECT_EQ(a.unite(b), CRect(0, 0, 20, 15));
  EXPECT_EQ(a.intersect(b), CRect(5, 5, 10, 10));
  // The first rectangle ends at x = 10 where this one begins, so they share no pixel and the
  // result is the default rectangle.
  EXPECT_EQ(a.intersect(CRect(10, 0, 20, 10)), CRect());
  // An empty rectangle adds nothing, wherever it lies.
  EXPECT_EQ(a.unite(CRect(100, 100, 100, 100)), a);
  EXPECT_EQ(CRect().unite(b), b);
}

TEST(Geometry, MoveAndOffsetKeepTheSize) {
  CRect r(3, 4, 13, 9);
  r.moveTo(100, 200);
  EXPECT_EQ(r, CRect(100, 200, 110, 205));
  r.offset(-100, -200);
  EXPECT_EQ(r, CRect(0, 0, 10, 5));
}

TEST(Fonts, StandardSizes) {
  EXPECT_EQ(standardFontSize(kNormalFont), 12);
  EXPECT_EQ(standardFontSize(kNormalFontSmall), 10);
  // A value outside the enumeration falls back to 12, the normal size.
  EXPECT_EQ(standardFontSize(static_cast<CFont>(99)), 12);
}

TEST(MacRoman, ConvertsEveryByteToOneCharacter) {
  EXPECT_EQ(macRomanToUTF8("Sa Re Ga, 0.5 dB"), "Sa Re Ga, 0.5 dB");
  EXPECT_EQ(macRomanToUTF8("\x8E"), "\u00E9");  // é
  EXPECT_EQ(macRomanToUTF8("\x8F"), "\u00E8");  // è
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // last e would become part of the number.
  EXPECT_EQ(macRomanToUTF8("Dur\x8E" "e"), "Dur\u00E9" "e");
  EXPECT_EQ(macRomanToUTF8("\x80\xA5\xB0\xDB\xFF"), "\u00C4\u2022\u221E\u20AC\u02C7");
  EXPECT_EQ(macRomanToUTF8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}
