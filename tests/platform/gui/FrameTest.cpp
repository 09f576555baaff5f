// SPDX-License-Identifier: ISC
#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/platform/gui/GuiFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/gui/gui/AEffGUIEditor.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CParamDisplay.h"
#include "platform/gui/gui/EventLoop.h"
#include "platform/gui/gui/OffscreenWindow.h"

using gui_fixtures::pixelAt;

namespace {

// A blank picture painted in one colour.
CBitmap* solidBitmap(CCoord width, CCoord height, double r, double g, double b) {
  // The caller owns the reference that comes from new and has to give it up with forget(), as the
  // fixture does once the frame has the picture.
  auto* bitmap = new CBitmap(width, height);
  cairo_t* cr = cairo_create(bitmap->surface());
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  return bitmap;
}

// Like a text label with a transparent background: draws a black bar whose width it is told,
// nothing around it, and counts its draws.
class BarView : public CView {
public:
  explicit BarView(const CRect& size) : CView(size) { setTransparency(true); }
  void draw(CDrawContext* context) override {
    ++draws;
    context->setFillColor(kBlackCColor);
    // Columns from left + width up to the right edge stay untouched, so a bar that shrinks shows
    // whatever was repainted beneath it.
    context->fillRect(CRect(size_.left, size_.top, size_.left + width, size_.bottom));
  }
  CCoord width = 0;
  int draws = 0;
};

// A 100 × 60 panel with a green background, shown in an offscreen window.
class DirtyRedraw : public ::testing::Test {
protected:
  // The frame takes the window's address, so window_ is declared first: members are built in that
  // order and destroyed in reverse, which lets the window outlive the frame.
  DirtyRedraw() : window_(100, 60), frame_(CRect(0, 0, 100, 60), &window_, nullptr) {
    CBitmap* background = solidBitmap(100, 60, 0, 1, 0);
    frame_.setBackground(background);
    background->forget();
    frame_.setMode(kOnlyDirtyUpdate);
    // The children's rectangles count from this container's corner at (10, 10), while lastArea()
    // and the pixel checks count from the frame's.
    container_ = new CViewContainer(CRect(10, 10, 90, 50));
    container_->setTransparency(true);
    container_->setMode(kOnlyDirtyUpdate);
    frame_.addView(container_);
    label_ = new BarView(CRect(5, 5, 45, 15));  // frame (15, 15) to (55, 25)
    other_ = new BarView(CRect(50, 20, 70, 30));  // frame (60, 30) to (80, 40)
    label_->width = 30;
    other_->width = 20;
    container_->addView(label_);
    container_->addView(other_);
  }
  bool green(int x, int y) {
    const auto p = pixelAt(frame_.image(), x, y);
    return p.a == 255 && p.r == 0 && p.g == 255 && p.b == 0;
  }
  bool black(int x, int y) {
    const auto p = pixelAt(frame_.image(), x, y);
    return p.a == 255 && p.r == 0 && p.g == 0 && p.b == 0;
  }

  OffscreenWindow window_;
  CFrame frame_;
  CViewContainer* container_;
  BarView* label_;
  BarView* other_;
};

}  // namespace

TEST_F(DirtyRedraw, FirstIdleDrawsAllThenOnlyTheDirtyView) {
  EXPECT_EQ(window_.frame(), &frame_);
  frame_.idle();
  EXPECT_EQ(window_.presents(), 1);
  EXPECT_EQ(window_.lastArea(), CRect(0, 0, 100, 60));
  EXPECT_TRUE(black(15, 15));
  EXPECT_TRUE(green(50, 20));
  // The second bar fills columns 60 to 79 and rows 30 to 39. The green point before it, (50, 20),
  // lies inside the label's rectangle but past its bar, which ends at column 44.
  EXPECT_TRUE(black(75, 35));

  frame_.idle();  // nothing dirty: nothing drawn or presented
  EXPECT_EQ(window_.presents(), 1);

  // The label's text gets shorter: the background beneath comes back, no ghost of the old bar.
  label_->width = 10;
  label_->setDirty();
  frame_.idle();
  EXPECT_EQ(window_.presents(), 2);
  EXPECT_EQ(window_.lastArea(), CRect(15, 15, 55, 25));
  // A bar 10 wide from column 15 ends at 24, so 25 is the first background column; 44 was the last
  // one of the old bar, 30 wide.
  EXPECT_TRUE(black(24, 20));
  EXPECT_TRUE(green(25, 20));
  EXPECT_TRUE(green(44, 20));
  EXPECT_EQ(label_->draws, 2);
  EXPECT_EQ(other_->draws, 1);  // not in the dirty area
  EXPECT_FALSE(label_->isDirty());
}

TEST_F(DirtyRedraw, ViewsMeetingTheDirtyAreaAreDrawnAgainAboveIt) {
  frame_.idle();
  // A view added later, over part of the label.
  auto* cover = new BarView(CRect(20, 0, 30, 40));  // frame (30, 10) to (40, 50)
  cover->width = 10;
  container_->addView(cover);
  frame_.idle();
  // Adding a view makes just its own rectangle dirty, not the whole container.
  EXPECT_EQ(window_.lastArea(), CRect(30, 10, 40, 50));
  label_->width = 0;
  label_->setDirty();
  frame_.idle();
  EXPECT_EQ(window_.lastArea(), CRect(15, 15, 55, 25));
  EXPECT_TRUE(green(20, 20));
  EXPECT_TRUE(black(35, 20));  // the cover, drawn again over the cleared label
  // Drawn once when added and once more because columns 30 to 39 fall in the label's dirty area,
  // 15 to 54. The other bar starts at column 60 and is left alone.
  EXPECT_EQ(cover->draws, 2);
  EXPECT_EQ(other_->draws, 1);
}

TEST_F(DirtyRedraw, TwoDirtyViewsRedrawTheirUnion) {
  frame_.idle();
  label_->setDirty();
  other_->setDirty();
  frame_.idle();
  // (15, 15, 55, 25) and (60, 30, 80, 40) are joined into one rectangle, so the gap between them
  // is redrawn as well.
  EXPECT_EQ(window_.lastArea(), CRect(15, 15, 80, 40));
}

TEST_F(DirtyRedraw, RemovedOrHiddenViewsLeaveTheBackground) {
  frame_.idle();
  other_->setVisible(false);
  frame_.idle();
  EXPECT_EQ(window_.lastArea(), CRect(60, 30, 80, 40));
  EXPECT_TRUE(green(75, 35));
  container_->removeView(label_);
  frame_.idle();
  EXPECT_EQ(window_.lastArea(), CRect(15, 15, 55, 25));
  EXPECT_TRUE(green(15, 15));
  // Moved: both the place it left and the one it took are drawn.
  other_->setVisible(true);
  frame_.idle();
  other_->setViewSize(CRect(0, 0, 20, 10));
  frame_.idle();
  // The old place is (60, 30, 80, 40) and the new one (10, 10, 30, 20) in the frame; their union
  // is (10, 10, 80, 40).
  EXPECT_EQ(window_.lastArea(), CRect(10, 10, 80, 40));
  EXPECT_TRUE(green(75, 35));
  EXPECT_TRUE(black(15, 15));
}

TEST_F(DirtyRedraw, NormalModeRedrawsEverything) {
  // Only the frame's mode changes. The container stays in kOnlyDirtyUpdate, yet the frame's full
  // redraw reaches the clean bar too, which makes its second draw.
  frame_.setMode(kNormalUpdate);
  frame_.idle();
  label_->setDirty();
  frame_.idle();
  EXPECT_EQ(window_.lastArea(), CRect(0, 0, 100, 60));
  EXPECT_EQ(other_->draws, 2);
}

TEST_F(DirtyRedraw, ParamDisplayPaintsItsBackColourAndTheImageIsWritten) {
  auto* display = new CParamDisplay(CRect(0, 0, 20, 10));
  display->setBackColor(CColor{213, 218, 224, 255});
  container_->addView(display);
  frame_.idle();
  // The display starts at the container's corner, so this is the pixel one step inside it, clear
  // of the label, which begins at (15, 15).
  const auto p = pixelAt(frame_.image(), 10 + 1, 10 + 1);
  EXPECT_EQ(p.r, 213);
  EXPECT_EQ(p.g, 218);
  EXPECT_EQ(p.b, 224);
  fixtures::TempDir dir;
  EXPECT_TRUE(frame_.writePNG(dir.file("panel.png").c_str()));
  cairo_surface_t* read = cairo_image_surface_create_from_png(dir.file("panel.png").c_str());
  EXPECT_EQ(cairo_image_surface_get_width(read), 100);
  EXPECT_EQ(pixelAt(read, 11, 11).r, 213);
  cairo_surface_destroy(read);
  // A folder that does not exist is reported as false rather than created.
  EXPECT_FALSE(frame_.writePNG(dir.file("no/such/folder.png").c_str()));
}

TEST_F(DirtyRedraw, EditorIdleRunsAtMostThirtyTimesASecond) {
  class Editor : public AEffGUIEditor {
  public:
    explicit Editor(CFrame* frame) : AEffGUIEditor(nullptr) { frame_ = frame; }
    // The frame belongs to the fixture, so the pointer is cleared before the base destructor runs
    // and could find it.
    ~Editor() override { frame_ = nullptr; }
  } editor(&frame_);
  EventLoop& loop = EventLoop::main();
  editor.doIdleStuff();
  EXPECT_EQ(window_.presents(), 1);
  label_->setDirty();
  // The test moves the loop's time by hand instead of waiting. 0.01 s is less than 1/30 s, about
  // 0.033, so this call draws nothing; 1/24 s more makes about 0.052 since the first draw, which
  // is enough.
  loop.advance(0.01);
  editor.doIdleStuff();  // too soon
  EXPECT_EQ(window_.presents(), 1);
  loop.advance(1.0 / 24.0);
  editor.doIdleStuff();
  EXPECT_EQ(window_.presents(), 2);
}
