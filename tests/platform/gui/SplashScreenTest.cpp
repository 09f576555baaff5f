// SPDX-License-Identifier: ISC
#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/platform/gui/GuiFixtures.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CSplashScreen.h"
#include "platform/gui/gui/MouseButtons.h"

using gui_fixtures::pixelAt;
using gui_fixtures::RecordingListener;

namespace {

// An About area at the panel's bottom-left whose 40 × 20 red picture shows centred.
class Splash : public ::testing::Test {
protected:
  // The frame has no window here, so the tests read the result from its image.
  Splash() : frame_(CRect(0, 0, 100, 80), nullptr, nullptr) {
    auto* picture = new CBitmap(40, 20);
    cairo_t* cr = cairo_create(picture->surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The picture's rectangle is centred in the panel: (100 - 40) / 2 = 30 across and (80 - 20) /
    // 2 = 30 down. The clickable area lies apart from it, in the bottom-left corner.
    splash_ = new CSplashScreen(CRect(0, 65, 54, 80), &listener_, 550, picture,
                                CRect(30, 30, 70, 50));
    picture->forget();
    frame_.addView(splash_);
  }
  // Looking at the red channel alone is enough, because nothing but the picture is drawn in this
  // frame.
  bool red(int x, int y) { return pixelAt(frame_.image(), x, y).r == 255; }

  // Declared before the frame so that it outlives the splash view, which holds its address.
  RecordingListener listener_;
  CFrame frame_;
  CSplashScreen* splash_;
};

}  // namespace

TEST_F(Splash, ClickShowsThePictureAndAClickOnItHidesIt) {
  frame_.idle();
  EXPECT_FALSE(red(10, 70));  // the area itself draws nothing
  EXPECT_FALSE(red(50, 40));

  frame_.click(CPoint(10, 70));
  EXPECT_TRUE(splash_->isShown());
  EXPECT_NE(frame_.getModalView(), nullptr);
  // The click only changes the state; the picture appears in the image at the next idle().
  frame_.idle();
  EXPECT_TRUE(red(30, 30));
  // (69, 49) is the picture's last pixel, since its rectangle stops short of 70 and 50.
  EXPECT_TRUE(red(69, 49));
  EXPECT_FALSE(red(29, 30));
  EXPECT_FALSE(red(70, 49));

  frame_.click(CPoint(10, 70));  // beside the picture: the modal picture takes no other click
  EXPECT_TRUE(splash_->isShown());
  frame_.click(CPoint(50, 40));
  EXPECT_FALSE(splash_->isShown());
  EXPECT_EQ(frame_.getModalView(), nullptr);
  frame_.idle();
  EXPECT_FALSE(red(50, 40));

  // One report for showing and one for hiding. The click beside the picture adds none.
  ASSERT_EQ(listener_.changes.size(), 2u);
  EXPECT_EQ(listener_.changes[0].tag, 550);
  EXPECT_EQ(listener_.values(), (std::vector<float>{1, 0}));
}

TEST_F(Splash, RefusedModifierClickShowsNothing) {
  // A nonzero answer from the listener refuses the click, which carries Shift and is therefore put
  // to the listener first.
  listener_.refuse = 1;
  frame_.click(CPoint(10, 70), kLButton | kShift);
  EXPECT_FALSE(splash_->isShown());
  EXPECT_EQ(frame_.getModalView(), nullptr);
  EXPECT_TRUE(listener_.changes.empty());
}

TEST_F(Splash, RemovingTheAreaWhileShownTakesThePictureDown) {
  frame_.click(CPoint(10, 70));
  ASSERT_NE(frame_.getModalView(), nullptr);
  frame_.removeView(splash_);
  EXPECT_EQ(frame_.getModalView(), nullptr);
  frame_.idle();
  // Falls where the picture was, and must not reach a view that has been removed.
  frame_.click(CPoint(50, 40));  // nothing left to take it
}
