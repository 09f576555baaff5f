// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include "tests/platform/gui/GuiFixtures.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/CKickButton.h"
#include "platform/gui/gui/COnOffButton.h"
#include "platform/gui/gui/CSlider.h"
#include "platform/gui/gui/MouseButtons.h"

using gui_fixtures::RecordingListener;

namespace {

using Values = std::vector<float>;

// A frame with a container at (50, 40), so that the controls' coordinates are not the frame's.
class Controls : public ::testing::Test {
protected:
  Controls() : frame_(CRect(0, 0, 300, 200), nullptr, nullptr) {
    container_ = new CViewContainer(CRect(50, 40, 250, 190));
    frame_.addView(container_);
  }
  // Returns the control with its own type, so that a test can create it, place it in the container
  // and keep the pointer in one statement.
  template <class T>
  T* add(T* control) {
    container_->addView(control);
    return control;
  }
  // Frame coordinates of a point of the container.
  static CPoint at(CCoord x, CCoord y) { return CPoint(50 + x, 40 + y); }

  // Declared before frame_ and therefore destroyed after it: the controls are given a pointer to
  // this listener.
  RecordingListener listener_;
  CFrame frame_;
  CViewContainer* container_;
};

}  // namespace

TEST_F(Controls, KickButtonReportsPressLeaveReturnAndRelease) {
  auto* kick = add(new CKickButton(CRect(10, 10, 30, 20), &listener_, 105, 10, nullptr));
  frame_.mouseDown(at(15, 15), kLButton);
  EXPECT_EQ(kick->getValue(), 1.0f);
  frame_.mouseMoved(at(16, 15), kLButton);  // still inside: nothing new
  frame_.mouseMoved(at(40, 15), kLButton);  // leaves
  frame_.mouseMoved(at(45, 15), kLButton);
  frame_.mouseMoved(at(20, 12), kLButton);  // comes back
  frame_.mouseUp(at(20, 12), kLButton);
  // Only crossings of the edge report: the press gives 1, x 40 gives 0, x 20 gives 1 again and the
  // release gives 0. The moves to x 16 and x 45 stay on the same side and add nothing.
  EXPECT_EQ(listener_.values(), (Values{1, 0, 1, 0}));
  EXPECT_EQ(listener_.changes.front().tag, 105);
  EXPECT_EQ(kick->getValue(), 0.0f);

  // Released outside: the leave was the last report.
  listener_.changes.clear();
  frame_.mouseDown(at(15, 15), kLButton);
  frame_.mouseMoved(at(15, 50), kLButton);
  frame_.mouseUp(at(15, 50), kLButton);
  // y 50 lies below the button's bottom at 20, so the move already reports 0 and the release has
  // nothing to add.
  EXPECT_EQ(listener_.values(), (Values{1, 0}));
  EXPECT_TRUE(listener_.asked.empty());
}

TEST_F(Controls, OnOffButtonTogglesPerClick) {
  auto* button = add(new COnOffButton(CRect(0, 0, 20, 10), &listener_, 200, nullptr));
  for (int i = 0; i < 3; ++i) frame_.click(at(5, 5));
  EXPECT_EQ(listener_.values(), (Values{1, 0, 1}));
  EXPECT_EQ(button->getValue(), 1.0f);
  EXPECT_EQ(listener_.changes.back().tag, 200);
}

TEST_F(Controls, ValuesSetByTheProgramAreClampedStoredAndNotReported) {
  auto* button = add(new COnOffButton(CRect(0, 0, 20, 10), &listener_, 200, nullptr));
  // Leaves the new control clean, so that the first dirty mark below can only come from
  // setValue().
  frame_.idle();
  EXPECT_FALSE(button->isDirty());
  // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
  // through; it has to be stored as 0.
  for (auto [set, stored] : {std::pair{0.25f, 0.25f}, {7.0f, 1.0f}, {-3.0f, 0.0f},
                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    button->setValue(set);
    EXPECT_EQ(button->getValue(), stored) << set;
    EXPECT_TRUE(button->isDirty());
  }
  EXPECT_TRUE(listener_.changes.empty());
}

namespace {

// A vertical fader as the editor lays them out: track 20 × 100 at (10, 0), handle 20 × 10
// travelling from 2 px below the track's top to its bottom minus the handle's height.
class Fader : public Controls {
protected:
  Fader() : handle_(new CBitmap(20, 10)) {
    // The handle's top runs from 2 (value 1) to 90 (value 0), and its centre is 5 below its top. A
    // pointer at y 51 puts the top at 46, and (90 − 46) / 88 = 0.5.
    slider_ = add(new CVerticalSlider(CRect(10, 0, 30, 100), &listener_, 300, 2, 90, handle_,
                                      nullptr));
    handle_->forget();  // the slider holds it
  }
  CBitmap* handle_;
  CVerticalSlider* slider_;
};

}  // namespace

TEST_F(Fader, ClickMovesTheHandleCentreToThePointerAndDragReportsEachChange) {
  frame_.mouseDown(at(20, 7), kLButton);  // handle top 2: the top of the travel
  EXPECT_FLOAT_EQ(slider_->getValue(), 1.0f);
  EXPECT_EQ(slider_->handleRect(), CRect(10, 2, 30, 12));
  frame_.mouseMoved(at(20, 51), kLButton);  // top 46: half way
  frame_.mouseMoved(at(20, 51), kLButton);  // no change, no report
  frame_.mouseMoved(at(20, 500), kLButton);  // past the end: clamped
  frame_.mouseUp(at(20, 500), kLButton);
  // The press, the half-way move and the move to the end report; the repeated move and the release
  // do not.
  ASSERT_EQ(listener_.changes.size(), 3u);
  EXPECT_FLOAT_EQ(listener_.changes[0].value, 1.0f);
  EXPECT_FLOAT_EQ(listener_.changes[1].value, 0.5f);
  EXPECT_FLOAT_EQ(listener_.changes[2].value, 0.0f);
  EXPECT_EQ(slider_->handleRect(), CRect(10, 90, 30, 100));
  // After the release, moves go nowhere.
  frame_.mouseMoved(at(20, 7), 0);
  EXPECT_EQ(listener_.changes.size(), 3u);
}

TEST_F(Fader, AltClickSetsTheDefaultOtherModifiedClicksTrack) {
  struct Case {
    int32_t buttons;
    float expected;
  };
  slider_->setDefaultValue(0.794872f);
  // Tracking to y 7 gives 1.0, so 0.794872 can only come from the default. Alt has to be the sole
  // modifier for that: with Shift added the click tracks.
  for (const Case& c : {Case{kLButton | kAlt, 0.794872f}, Case{kLButton | kAlt | kShift, 1.0f},
                        Case{kLButton | kControl, 1.0f}, Case{kLButton | kApple, 1.0f}}) {
    // A start that differs from both outcomes makes each click a real change and so exactly one
    // report.
    slider_->setValue(0.1f);
    listener_.changes.clear();
    listener_.asked.clear();
    frame_.mouseDown(at(20, 7), c.buttons);
    frame_.mouseUp(at(20, 7), c.buttons);
    ASSERT_EQ(listener_.changes.size(), 1u) << c.buttons;
    EXPECT_FLOAT_EQ(listener_.changes[0].value, c.expected) << c.buttons;
    // The listener is asked once for each modified click and, as it does not refuse here, the
    // click goes on.
    ASSERT_EQ(listener_.asked.size(), 1u);
  }
  // Without a default of its own, a slider returns to 0.5.
  auto* plain = add(new CHorizontalSlider(CRect(0, 120, 100, 130), &listener_, 351, 0, 80,
                                          nullptr, nullptr));
  frame_.click(at(50, 125), kLButton | kAlt);
  EXPECT_FLOAT_EQ(plain->getValue(), 0.5f);
}

TEST_F(Fader, WheelStepsByTheWheelIncrement) {
  slider_->setValue(0.5f);
  slider_->setWheelInc(0.02f);
  frame_.mouseWheel(at(20, 50), 1.0f, 0);
  EXPECT_FLOAT_EQ(slider_->getValue(), 0.52f);
  // −100 × 0.02 is −2, far below the range; the value stops at 0 and this still counts as one
  // report.
  frame_.mouseWheel(at(20, 50), -100.0f, 0);
  EXPECT_FLOAT_EQ(slider_->getValue(), 0.0f);
  EXPECT_EQ(listener_.changes.size(), 2u);
}

TEST_F(Fader, HorizontalSliderFromTheLeft) {
  auto* fuzz = add(new CHorizontalSlider(CRect(0, 120, 100, 130), &listener_, 351, 0, 80,
                                         new CBitmap(20, 10), nullptr));
  // The handle is 20 wide, so its left edge is x − 10 and the value is that edge / 80: x 10 gives
  // 0, x 50 gives 40 / 80 = 0.5. Unlike the vertical slider, the value grows with the coordinate.
  frame_.mouseDown(at(10, 125), kLButton);
  EXPECT_FLOAT_EQ(fuzz->getValue(), 0.0f);
  frame_.mouseMoved(at(50, 125), kLButton);
  EXPECT_FLOAT_EQ(fuzz->getValue(), 0.5f);
  frame_.mouseUp(at(50, 125), kLButton);
  EXPECT_EQ(fuzz->handleRect(), CRect(40, 120, 60, 130));
  fuzz->getHandle()->forget();  // the test's own reference
}

// Every control asks before a modified click and skips it when told to.
TEST_F(Controls, RefusedModifierClicksAreSkipped) {
  auto* kick = add(new CKickButton(CRect(0, 0, 20, 10), &listener_, 1, 10, nullptr));
  auto* onOff = add(new COnOffButton(CRect(0, 20, 20, 30), &listener_, 2, nullptr));
  auto* slider = add(new CVerticalSlider(CRect(0, 40, 20, 140), &listener_, 3, 40, 130,
                                         nullptr, nullptr));
  listener_.refuse = 1;
  for (int32_t modifier : {kShift, kControl, kAlt, kApple}) {
    // One height inside each control: 5 for the kick button, 25 for the on/off button, 60 for the
    // slider.
    for (CCoord y : {5, 25, 60}) {
      frame_.mouseDown(at(5, y), kLButton | modifier);
      // The move and the release follow to show that a refused press starts no tracking; otherwise
      // the slider would change here.
      frame_.mouseMoved(at(5, y + 2), kLButton | modifier);
      frame_.mouseUp(at(5, y + 2), kLButton | modifier);
    }
  }
  EXPECT_TRUE(listener_.changes.empty());
  // Four modifiers on three controls make 12 questions: moves and releases after a refused press
  // ask nothing further.
  EXPECT_EQ(listener_.asked.size(), 12u);
  EXPECT_EQ(kick->getValue(), 0.0f);
  EXPECT_EQ(onOff->getValue(), 0.0f);
  EXPECT_EQ(slider->getValue(), 0.0f);
  // A plain click is never offered.
  listener_.asked.clear();
  // The listener is still set to refuse, so the toggle shows that a plain click does not depend on
  // it.
  frame_.click(at(5, 25));
  EXPECT_TRUE(listener_.asked.empty());
  EXPECT_EQ(onOff->getValue(), 1.0f);
}

TEST_F(Controls, ControlKeyClickArrivesAsRightClick) {
  add(new COnOffButton(CRect(0, 0, 20, 10), &listener_, 2, nullptr));
  // A left click with kApple reaches the listener as a right click that keeps its modifier. Shift
  // leaves the left button alone, and a right click with kApple passes unchanged.
  frame_.click(at(5, 5), kLButton | kApple);
  frame_.click(at(5, 5), kLButton | kShift);
  frame_.click(at(5, 5), kRButton | kApple);
  ASSERT_EQ(listener_.asked.size(), 3u);
  EXPECT_EQ(listener_.asked[0], kRButton | kApple);
  EXPECT_EQ(listener_.asked[1], kLButton | kShift);
  EXPECT_EQ(listener_.asked[2], kRButton | kApple);
  // None of the clicks is refused, so the button toggles three times, whichever mouse button
  // arrived.
  EXPECT_EQ(listener_.values(), (Values{1, 0, 1}));
}
