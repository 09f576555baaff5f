// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "host/InterruptSignal.h"

using namespace dronehost;

namespace {

std::atomic<int> earlierHandlerCalls{0};
void earlierHandler(int) { earlierHandlerCalls.fetch_add(1); }

// Gives `number` the handler (or SIG_IGN), answering what it had.
struct sigaction handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  struct sigaction saved {};
  EXPECT_EQ(sigaction(number, &action, &saved), 0);
  return saved;
}

}  // namespace

TEST(InterruptSignal, CatchesCtrlCAndHandsBackTheEarlierHandler) {
  const struct sigaction saved = handle(SIGINT, earlierHandler);
  {
    InterruptSignal stop;
    EXPECT_FALSE(stop.requested());
    raise(SIGINT);
    EXPECT_TRUE(stop.requested());
    EXPECT_EQ(earlierHandlerCalls.load(), 0);
  }
  raise(SIGINT);
  EXPECT_EQ(earlierHandlerCalls.load(), 1);
  {
    InterruptSignal again;  // a new one starts unrequested
    EXPECT_FALSE(again.requested());
  }
  sigaction(SIGINT, &saved, nullptr);
}

TEST(InterruptSignal, WakesABlockingCall) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  InterruptSignal stop;
  const pthread_t self = pthread_self();
  std::atomic<bool> woken{false};
  // Signals until the blocked read below returns, however the threads are scheduled; should
  // the signal not wake it, a byte does after a while, and the test fails instead of hanging.
  std::thread signaller([&] {
    for (int tries = 0; !woken.load(); ++tries) {
      if (tries == 400) {
        EXPECT_EQ(write(fds[1], "x", 1), 1);
      }
      pthread_kill(self, SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  char c;
  const ssize_t n = read(fds[0], &c, 1);
  const int error = errno;
  woken.store(true);
  signaller.join();
  EXPECT_EQ(n, -1);
  EXPECT_EQ(error, EINTR);
  EXPECT_TRUE(stop.requested());
  close(fds[0]);
  close(fds[1]);
}

// Every signal that would end the process by default asks it to stop, except the faults; one
// that something ignored already (nohup's SIGHUP) stays ignored.
TEST(InterruptSignal, CatchesEveryRequestToStopAndLeavesAnIgnoredOneAlone) {
  const struct sigaction savedHup = handle(SIGHUP, SIG_IGN);
  {
    InterruptSignal stop;
    raise(SIGHUP);
    EXPECT_FALSE(stop.requested());
    for (const int number : {SIGUSR1, SIGALRM, SIGRTMIN + 1}) {
      InterruptSignal again;
      raise(number);
      EXPECT_EQ(again.signal(), number) << signalName(number);
    }
  }
  sigaction(SIGHUP, &savedHup, nullptr);
  EXPECT_EQ(signalName(SIGHUP), "SIGHUP");
  EXPECT_EQ(signalName(SIGRTMIN + 1), "SIGRTMIN+1");
}
