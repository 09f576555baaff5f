// SPDX-License-Identifier: ISC
// A small view component over the base, opened and created through its entry point as a host
// does, with a loop of the test's own so that its clock is the test's.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "platform/audiounit/au/ComponentEntryPoint.h"
#include "platform/audiounit/au/HostCalls.h"
#include "platform/carbonview/carbonview/AUCarbonViewBase.h"
#include "platform/gui/gui/OffscreenWindow.h"

namespace {

// Checks the view base class from the create call to the close, using a small view that writes
// down what happens to it. The fixture opens the view through its entry point, and create() fills
// the argument block and sends the create selector. That leads to CreateUI, which notes its
// arguments in the shared record and starts a timer. The tests then advance their own event loop
// and compare the record with what they expect. The record is global because the component is
// constructed behind the entry point, out of the test's reach.
struct Recorded {
  std::vector<Float32Point> createdAt;
  int ticks = 0;
  AudioUnit editedUnit = nullptr;
  WindowRef window = nullptr;
  OSStatus createStatus = noErr;
  bool throwBadAlloc = false;
  bool destroyed = false;
};
Recorded recorded;

class TestView : public AUCarbonViewBase {
public:
  explicit TestView(ComponentInstance instance) : AUCarbonViewBase(instance) {}
  ~TestView() override { recorded.destroyed = true; }

  // Everything is recorded before a failure is thrown, so a test can see that CreateUI was reached
  // even when the create call fails.
  OSStatus CreateUI(float x, float y) override {
    recorded.createdAt.push_back({x, y});
    recorded.editedUnit = GetEditAudioUnit();
    recorded.window = GetCarbonWindow();
    if (recorded.throwBadAlloc) throw std::bad_alloc();
    // Throws the status itself as an OSStatus. The entry point has to turn it into the call's
    // result, as it turns bad_alloc into memFullErr.
    if (recorded.createStatus != noErr) throw recorded.createStatus;
    // First fires after 1 second, then every 0.25 seconds. The timer test depends on both numbers.
    return CreateEventLoopTimer(1.0, 0.25);
  }
  void RespondToEventTimer(EventLoopTimerRef) override { ++recorded.ticks; }
};

OSStatus TestViewEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<TestView>::Dispatch(params, storage);
}

class CarbonViewBase : public ::testing::Test {
protected:
  void SetUp() override {
    // The record outlives each fixture, so counts and failure switches from the test before would
    // otherwise carry over.
    recorded = Recorded();
    loop.advance(0.0);  // the test's clock
    ASSERT_EQ(OpenAComponent(TestViewEntry, {kAudioUnitCarbonViewComponentType, 1, 2, 0, 0},
                             &view),
              noErr);
  }
  // Runs before the fixture's members are destroyed, so the view goes while its loop, window and
  // host pane still exist. A test that closes the view itself sets it to null to prevent a second
  // close.
  void TearDown() override {
    if (view) CloseComponent(view);
  }

  // The create call as a host makes it, with the test's loop as the host's.
  OSStatus create(Float32Point location, uint32_t argumentsSize =
                                             sizeof(AudioUnitCarbonViewCreateArguments)) {
    // The size is a parameter so that a test can claim a block shorter than the real one.
    AudioUnitCarbonViewCreateArguments arguments;
    arguments.editedUnit = fakeUnit;
    arguments.window = &window;
    arguments.parentPane = &hostPane;
    arguments.location = location;
    arguments.size = {200, 100};
    arguments.eventLoop = &loop;
    arguments.outControl = &pane;
    ComponentParameters params;
    params.what = kAudioUnitCarbonViewCreateSelect;
    params.inData = &arguments;
    params.inDataSize = argumentsSize;
    return view->entry(&params, view->storage);
  }
  // The cast holds because the fixture opens its views only through TestViewEntry, which makes a
  // TestView.
  AUCarbonViewBase& base() const { return *static_cast<TestView*>(view->storage); }

  ComponentInstanceRecord unitRecord;
  AudioUnit fakeUnit = &unitRecord;
  OffscreenWindow window{400, 300};
  HIView hostPane{{0, 0}, {400, 300}};
  EventLoop loop;
  ComponentInstance view = nullptr;
  HIViewRef pane = nullptr;
};

}  // namespace

TEST_F(CarbonViewBase, CreateStoresTheArgumentsMakesThePaneAndBuildsTheUI) {
  ASSERT_EQ(create({15, 25}), noErr);
  ASSERT_EQ(recorded.createdAt.size(), 1u);
  EXPECT_EQ(recorded.createdAt[0].x, 15.0f);
  EXPECT_EQ(recorded.createdAt[0].y, 25.0f);
  EXPECT_EQ(recorded.editedUnit, fakeUnit);
  EXPECT_EQ(recorded.window, &window);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane, base().GetCarbonPane());
  EXPECT_EQ(pane->parent(), &hostPane);
  EXPECT_EQ(pane->windowOrigin().x, 15.0f);
  EXPECT_EQ(pane->size().x, 200.0f);
  EXPECT_EQ(base().GetNotificationInterval(), 0.1f);

  // The second call must fail before CreateUI, as the unchanged record size shows.
  EXPECT_EQ(create({0, 0}), paramErr);  // created once
  EXPECT_EQ(recorded.createdAt.size(), 1u);
}

TEST_F(CarbonViewBase, TimerRunsOnTheHostsLoopUntilTheViewCloses) {
  ASSERT_EQ(create({0, 0}), noErr);
  ASSERT_TRUE(base().GetEventLoopTimer());
  EXPECT_EQ(&base().GetEventLoop(), &loop);
  // With fire times 1.0, 1.25, 1.5 and so on, the loop stands at 0.99 with no tick, at 1.01 with
  // one and at 1.51 with three.
  loop.advance(0.99);
  EXPECT_EQ(recorded.ticks, 0);
  loop.advance(0.02);
  EXPECT_EQ(recorded.ticks, 1);
  loop.advance(0.5);
  EXPECT_EQ(recorded.ticks, 3);

  // The timer reference is copied out first, because the view that holds it is gone after the
  // close.
  const EventLoopTimerRef timer = *base().GetEventLoopTimer();
  ASSERT_EQ(CloseComponent(view), noErr);
  view = nullptr;
  EXPECT_TRUE(recorded.destroyed);
  EXPECT_FALSE(loop.hasTimer(timer));
  EXPECT_TRUE(hostPane.children().empty());
  // A timer left behind would fire four more times by 2.51, at 1.75, 2.0, 2.25 and 2.5.
  loop.advance(1.0);
  EXPECT_EQ(recorded.ticks, 3);
}

TEST_F(CarbonViewBase, MalformedCreateCallsAreRefused) {
  // One byte short is enough to be refused, so the size is checked before the block is used.
  EXPECT_EQ(create({0, 0}, sizeof(AudioUnitCarbonViewCreateArguments) - 1), paramErr);
  ComponentParameters noArguments;
  noArguments.what = kAudioUnitCarbonViewCreateSelect;
  EXPECT_EQ(view->entry(&noArguments, view->storage), paramErr);
  EXPECT_EQ(view->entry(&noArguments, nullptr), badComponentInstance);
  EXPECT_EQ(view->entry(nullptr, view->storage), paramErr);
  // None of the refused calls got as far as building a UI.
  EXPECT_TRUE(recorded.createdAt.empty());

  const Float32Point at{};
  HIViewRef out = nullptr;
  EXPECT_EQ(AudioUnitCarbonViewCreate(nullptr, fakeUnit, &window, &hostPane, &at, &at, &out),
            badComponentInstance);
  EXPECT_EQ(AudioUnitCarbonViewCreate(view, fakeUnit, &window, &hostPane, nullptr, &at, &out),
            paramErr);
  EXPECT_EQ(AudioUnitCarbonViewCreate(view, fakeUnit, &window, &hostPane, &at, &at, nullptr),
            paramErr);
}

TEST_F(CarbonViewBase, AFailingCreateUIBecomesTheCallsStatus) {
  recorded.createStatus = -1234;
  EXPECT_EQ(create({0, 0}), -1234);
  // The view is closed and opened again so that the second failure is met by a component that has
  // had no create call yet.
  CloseComponent(view);
  ASSERT_EQ(OpenAComponent(TestViewEntry, {kAudioUnitCarbonViewComponentType, 1, 2, 0, 0}, &view),
            noErr);
  recorded.createStatus = noErr;
  recorded.throwBadAlloc = true;
  EXPECT_EQ(create({0, 0}), memFullErr);
}

// This call takes no loop argument, unlike the block that create() fills, so the view must fall
// back to the main loop.
TEST_F(CarbonViewBase, TheHostCallUsesTheCallersMainLoop) {
  const Float32Point at{5, 6}, size{50, 60};
  HIViewRef out = nullptr;
  ASSERT_EQ(AudioUnitCarbonViewCreate(view, fakeUnit, &window, &hostPane, &at, &size, &out),
            noErr);
  EXPECT_EQ(out, base().GetCarbonPane());
  EXPECT_EQ(&base().GetEventLoop(), &EventLoop::main());
}
