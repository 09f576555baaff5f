// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <memory>

#include "platform/carbonview/carbonview/FrameHIView.h"
#include "platform/carbonview/carbonview/HIView.h"
#include "platform/gui/gui/CFrame.h"

namespace {

// Checks how views nest, move and go away, and how a view that wraps a CFrame passes its place and
// state on to that frame. Views keep an origin relative to their parent, and the tests compare it
// with the place in the window, which embedding must preserve. Parents do not own their children,
// so the tests keep views on the stack and let them go in different orders.
bool samePlace(Float32Point a, Float32Point b) { return a.x == b.x && a.y == b.y; }

}  // namespace

TEST(HIView, EmbeddingKeepsTheWindowPlaceAndMovingCarriesTheChildren) {
  HIView root({0, 0}, {800, 600});
  HIView pane({100, 50}, {300, 200});
  HIView control({110, 70}, {20, 10});
  ASSERT_EQ(EmbedControl(&pane, &root), noErr);
  ASSERT_EQ(EmbedControl(&control, &pane), noErr);
  // The control at (110, 70) goes into a pane at (100, 50), so its own origin becomes the
  // difference, (10, 20).
  EXPECT_TRUE(samePlace(control.origin(), {10, 20}));
  EXPECT_TRUE(samePlace(control.windowOrigin(), {110, 70}));
  ASSERT_EQ(pane.children().size(), 1u);
  EXPECT_EQ(pane.children()[0], &control);

  ASSERT_EQ(HIViewMoveBy(&pane, -100, 5), noErr);
  // The pane is now at (0, 55), and adding the control's unchanged (10, 20) gives (10, 75).
  EXPECT_TRUE(samePlace(control.windowOrigin(), {10, 75}));

  // Embedding elsewhere leaves the first container.
  ASSERT_EQ(EmbedControl(&control, &root), noErr);
  EXPECT_TRUE(pane.children().empty());
  EXPECT_TRUE(samePlace(control.origin(), {10, 75}));
}

TEST(HIView, NoViewGoesInsideItself) {
  HIView outer, inner;
  ASSERT_EQ(EmbedControl(&inner, &outer), noErr);
  // Putting the outer view into its own child would close a loop of parents. The call must be
  // refused with both parent links left as they were.
  EXPECT_EQ(EmbedControl(&outer, &inner), errCantEmbedIntoSelf);
  EXPECT_EQ(EmbedControl(&outer, &outer), errCantEmbedIntoSelf);
  EXPECT_EQ(outer.parent(), nullptr);
  EXPECT_EQ(inner.parent(), &outer);
}

TEST(HIView, DestroyingAViewLeavesItsParentAndFreesItsChildren) {
  HIView root;
  auto pane = std::make_unique<HIView>(Float32Point{30, 40}, Float32Point{10, 10});
  HIView control({35, 45}, {1, 1});
  EmbedControl(pane.get(), &root);
  EmbedControl(&control, pane.get());
  pane.reset();
  EXPECT_TRUE(root.children().empty());
  EXPECT_EQ(control.parent(), nullptr);
  // Inside the pane the control's origin was (5, 5). On release it takes back its window place
  // instead of keeping that relative value.
  EXPECT_TRUE(samePlace(control.windowOrigin(), {35, 45}));
}

TEST(HIView, CallsOnNoViewAreRefused) {
  HIView view;
  EXPECT_EQ(HIViewMoveBy(nullptr, 1, 1), paramErr);
  EXPECT_EQ(EmbedControl(nullptr, &view), paramErr);
  EXPECT_EQ(EmbedControl(&view, nullptr), paramErr);
  EXPECT_EQ(HIViewSetVisible(nullptr, true), paramErr);
  EXPECT_EQ(HIViewSetNeedsDisplay(nullptr, true), paramErr);
  // This call returns no status, so the test can only show that it comes back.
  SizeControl(nullptr, 10, 10);  // nothing to size
  SizeControl(&view, 337, 267);
  EXPECT_TRUE(samePlace(view.size(), {337, 267}));
}

TEST(FrameHIView, PlacesShowsAndMarksItsFrame) {
  CFrame frame(CRect(0, 0, 337, 267), nullptr, nullptr);
  // A new frame starts with something to draw. Drawing it first makes the later dirty check
  // meaningful.
  frame.idle();  // drawn: nothing dirty any more
  ASSERT_FALSE(frame.isDirty());
  HIView pane({20, 10}, {337, 267});
  {
    FrameHIView view(frame);
    EXPECT_TRUE(samePlace(view.size(), {337, 267}));
    HIViewMoveBy(&view, 20, 10);
    EmbedControl(&view, &pane);
    // The view and the pane are both at (20, 10), so the view's relative origin is (0, 0) while
    // the frame keeps the window place. Moving the pane by (3, 4) then carries the frame to (23,
    // 14).
    EXPECT_EQ(frame.getOrigin(), CPoint(20, 10));
    HIViewMoveBy(&pane, 3, 4);
    EXPECT_EQ(frame.getOrigin(), CPoint(23, 14));

    HIViewSetVisible(&view, false);
    EXPECT_FALSE(frame.isVisible());
    HIViewSetVisible(&view, true);
    EXPECT_TRUE(frame.isVisible());
    // Clears what the visibility changes marked, so that the next dirty state comes from the
    // display request alone.
    frame.idle();
    HIViewSetNeedsDisplay(&view, true);
    EXPECT_TRUE(frame.isDirty());
  }
  EXPECT_TRUE(pane.children().empty());
  HIViewMoveBy(&pane, 1, 1);  // the frame is no longer placed by it
  EXPECT_EQ(frame.getOrigin(), CPoint(23, 14));
}
