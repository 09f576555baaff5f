// SPDX-License-Identifier: ISC
// A view's life: what its creation builds in the host's window, its timer, what it builds for a
// component it cannot find, and its end, before or after the component's.

#include <gtest/gtest.h>

#include <vector>

#include "editor/KVFaderGUI.h"
#include "views/KelvaroAUView.h"
#include "views/MiravelAUView.h"
#include "tests/views/ShownView.h"
#include "platform/gui/gui/CSlider.h"

using namespace views_test;

TEST(ViewLifecycle, CreationPlacesTheEditorInTheHostsPane) {
  const Opened unit = openUnit(kTampura);
  const ShownView<KelvaroAUView> shown(kTampura, unit.instance, {12.0f, 34.0f});
  ASSERT_EQ(shown.created, noErr);
  ASSERT_NE(shown.pane, nullptr);
  const CFrame& frame = shown.frame();
  EXPECT_EQ(shown.window.frame(), &frame);
  EXPECT_EQ(frame.getOrigin(), CPoint(12, 34));
  // The pane lies in the host's pane and takes the editor's size: the background's.
  EXPECT_EQ(shown.pane->parent(), &shown.hostPane);
  EXPECT_EQ(shown.pane->size().x, static_cast<float>(frame.getWidth()));
  EXPECT_EQ(shown.pane->size().y, static_cast<float>(frame.getHeight()));
  ASSERT_NE(shown.editor().getBackground(), nullptr);
  EXPECT_EQ(frame.getWidth(), shown.editor().getBackground()->getWidth());
  EXPECT_EQ(frame.getHeight(), shown.editor().getBackground()->getHeight());
  EXPECT_GT(frame.getWidth(), 0);
  ASSERT_EQ(shown.pane->children().size(), 1u);
  EXPECT_TRUE(shown.pane->children()[0]->isVisible());

  // The host moves its pane: the editor moves with it.
  HIViewMoveBy(const_cast<HIView*>(&shown.hostPane), 5.0f, -4.0f);
  EXPECT_EQ(frame.getOrigin(), CPoint(17, 30));
}

TEST(ViewLifecycle, TimerFirstTicksAfterASecondThenTwentyFourTimesASecond) {
  const Opened unit = openUnit(kTampura);
  const ShownView<KelvaroAUView> shown(kTampura, unit.instance);
  ASSERT_EQ(shown.created, noErr);
  ASSERT_TRUE(shown.view().GetEventLoopTimer());
  const OffscreenWindow& window = shown.window;
  const int presentsAtStart = window.presents();

  advance(0.995);
  EXPECT_EQ(window.presents(), presentsAtStart);  // nothing drawn before the first tick
  advance(0.01);
  const int afterFirstTick = window.presents();
  EXPECT_EQ(afterFirstTick, presentsAtStart + 1);  // the whole panel

  // Each tick draws what changed since the one before.
  constexpr double kInterval = 1.0 / 24.0;
  for (int tick = 1; tick <= 3; ++tick) {
    unit.setParameter(10, 0.1f * static_cast<float>(tick));
    advance(kInterval - 0.01);
    EXPECT_EQ(window.presents(), afterFirstTick + tick - 1) << "tick " << tick;
    advance(0.01);
    EXPECT_EQ(window.presents(), afterFirstTick + tick) << "tick " << tick;
  }
}

TEST(ViewLifecycle, HostParameterChangesAreDrawnAtTheNextTick) {
  const Opened unit = openUnit(kTampura);
  const ShownView<KelvaroAUView> shown(kTampura, unit.instance);
  ASSERT_EQ(shown.created, noErr);
  pastFirstTick();
  const CSlider& fader = *shown.editor().faderGroup()->slider(1);
  const CRect area = fader.getFrameRect();
  const std::vector<uint32_t> before = shown.pixels(area);
  const float position = fader.getValue();

  unit.setParameter(11, 0.125f);  // string 2's level, as host automation
  EXPECT_NE(fader.getValue(), position);
  EXPECT_EQ(shown.pixels(area), before);  // stored, not yet drawn
  advance(1.0 / 24.0);
  EXPECT_NE(shown.pixels(area), before);
}

TEST(ViewLifecycle, AUnitTheViewCannotFindShowsNothing) {
  const Opened shruti = openUnit(kShruti);
  struct Case {
    const char* what;
    ComponentInstance unit;
  };
  const Case cases[] = {{"no unit", nullptr}, {"a unit of the other family", shruti.instance}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShownView<KelvaroAUView> shown(kTampura, c.unit);
    EXPECT_EQ(shown.created, noErr);
    EXPECT_EQ(shown.view().getEditor(), nullptr);
    EXPECT_EQ(shown.view().getPlugin(), nullptr);
    EXPECT_FALSE(shown.view().GetEventLoopTimer());
    EXPECT_EQ(shown.window.frame(), nullptr);
    ASSERT_NE(shown.pane, nullptr);
    EXPECT_TRUE(shown.pane->children().empty());
    // Its setters reach nobody.
    shown.view().setOn(0, true);
    advance(2.0);
    EXPECT_EQ(shown.window.presents(), 0);
  }
  EXPECT_EQ(shruti.stored(5), 0.0f);
}

TEST(ViewLifecycle, AViewOutlivingItsComponentClosesCleanly) {
  Opened unit = openUnit(kShruti);
  auto shown = std::make_unique<ShownView<MiravelAUView>>(kShruti, unit.instance);
  ASSERT_EQ(shown->created, noErr);
  pastFirstTick();
  unit.close();
  advance(1.0);  // the timer still draws the closed component's panel
  shown.reset();
  EXPECT_EQ(unit.instance, nullptr);
}

TEST(ViewLifecycle, AViewIsCreatedOnce) {
  const Opened unit = openUnit(kTampura);
  ShownView<KelvaroAUView> shown(kTampura, unit.instance);
  ASSERT_EQ(shown.created, noErr);
  TampuraVstEditor* editor = shown.view().getEditor();
  const Float32Point location{}, size{100.0f, 100.0f};
  HIViewRef pane = nullptr;
  EXPECT_EQ(AudioUnitCarbonViewCreate(shown.component.instance, unit.instance, &shown.window,
                                      &shown.hostPane, &location, &size, &pane),
            paramErr);
  EXPECT_EQ(shown.view().getEditor(), editor);
  EXPECT_EQ(shown.hostPane.children().size(), 1u);
}
