// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/gui/gui/EventLoop.h"

TEST(EventLoop, TimerFiresAfterItsDelayThenEveryInterval) {
  EventLoop loop;
  loop.useManualClock(100.0);
  std::vector<double> fired;
  const double start = loop.now();
  EXPECT_EQ(start, 100.0);
  const auto id = loop.addTimer(1.0, 1.0 / 24.0, [&] { fired.push_back(loop.now() - start); });
  loop.advance(0.999);
  EXPECT_TRUE(fired.empty());
  loop.advance(0.001);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 1.0, 1e-6);
  loop.advance(0.1);  // two more ticks: 1.0417 and 1.0833
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_NEAR(fired[1], 1.0 + 1.0 / 24.0, 1e-6);  // a callback sees its own due time
  EXPECT_NEAR(fired[2], 1.0 + 2.0 / 24.0, 1e-6);
  EXPECT_TRUE(loop.hasTimer(id));
  loop.removeTimer(id);
  EXPECT_FALSE(loop.hasTimer(id));
  loop.advance(10.0);
  EXPECT_EQ(fired.size(), 3u);
}

TEST(EventLoop, TimersFireInOrderAndMayChangeTheTimerList) {
  EventLoop loop;
  loop.useManualClock();
  std::vector<int> order;
  EventLoop::TimerId repeating = 0;
  const auto once = loop.addTimer(0.5, 0.0, [&] {
    order.push_back(1);
    // Made inside a callback: due 0.2 after this one, at 0.7.
    loop.addTimer(0.2, 0.0, [&] { order.push_back(3); });
  });
  repeating = loop.addTimer(0.6, 0.3, [&] {
    order.push_back(2);
    if (order.size() > 3) loop.removeTimer(repeating);  // stops itself
  });
  // Switching keeps the time left: this one is due 0.1 after the switch.
  EventLoop real;
  int early = 0;
  real.addTimer(0.1, 0.0, [&] { ++early; });
  real.useManualClock();
  real.advance(0.099);
  EXPECT_EQ(early, 0);
  real.advance(0.002);
  EXPECT_EQ(early, 1);

  loop.advance(2.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 2}));
  EXPECT_FALSE(loop.hasTimer(once));
  EXPECT_FALSE(loop.hasTimer(repeating));
}

TEST(EventLoop, WatchedDescriptorsAndQuit) {
  EventLoop loop;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int reads = 0;
  loop.watch(fds[0], [&] {
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    ++reads;
    loop.quit();
  });
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  loop.runFor(5.0);  // returns at the quit, long before five seconds
  EXPECT_EQ(reads, 1);
  loop.unwatch(fds[0]);
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  loop.runFor(0.02);
  EXPECT_EQ(reads, 1);
  close(fds[0]);
  close(fds[1]);
}

// Input a library has already read from the descriptor into a queue of its own leaves nothing
// for poll() to see: the loop hands it on instead of waiting for more.
TEST(EventLoop, InputAlreadyQueuedIsHandledWithoutWaiting) {
  EventLoop loop;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int queued = 1;  // as if read already: the pipe stays empty
  int handled = 0;
  loop.watch(
      fds[0],
      [&] {
        queued = 0;
        ++handled;
        loop.quit();
      },
      [&] { return queued > 0; });
  loop.runFor(5.0);  // returns at the quit, long before five seconds
  EXPECT_EQ(handled, 1);
  // Nothing queued and nothing to read: the descriptor's callback is not called.
  loop.runFor(0.02);
  EXPECT_EQ(handled, 1);
  close(fds[0]);
  close(fds[1]);
}

TEST(EventLoop, RealClockRunsTimers) {
  EventLoop loop;
  int ticks = 0;
  loop.addTimer(0.0, 0.005, [&] {
    if (++ticks == 3) loop.quit();
  });
  loop.runFor(5.0);
  EXPECT_EQ(ticks, 3);
}
