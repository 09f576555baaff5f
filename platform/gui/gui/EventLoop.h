// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The main thread's loop: timers, and file descriptors to watch (an X11 connection). Tests make
// one with a manual clock and step it; live windows run it. Not thread-safe: main thread only.
class EventLoop {
public:
  using Callback = std::function<void()>;
  using TimerId = uint64_t;

  // The loop of the main thread, which views and windows use unless given another.
  static EventLoop& main();

  // A timer first fires `delay` seconds from now, then every `interval` seconds (0: once).
  TimerId addTimer(double delay, double interval, Callback callback);
  void removeTimer(TimerId id);
  bool hasTimer(TimerId id) const;

  // Calls `onReadable` when the descriptor has input, or when `pending` says that input was
  // already read from it into a library's own queue (Xlib does so whenever it waits for a
  // reply): the descriptor has nothing more to read then, and the loop must not wait on it.
  using Pending = std::function<bool()>;
  void watch(int fd, Callback onReadable, Pending pending = {});
  void unwatch(int fd);

  // The loop's clock in seconds: the monotonic clock, or the manual one once advance() was
  // called. advance() moves the manual clock and fires every timer that falls due, in order.
  double now() const;
  void advance(double seconds);
  // Switches to the manual clock now, reading `start`; timers keep the time they have left.
  // Tests call it first so that due times are exact.
  void useManualClock(double start = 0.0);

  // Runs timers and watched descriptors for `seconds` of real time (or until quit()).
  void runFor(double seconds);
  void run();  // until quit()
  void quit() { quit_ = true; }

private:
  struct Timer {
    TimerId id;
    double due;
    double interval;
    Callback callback;
  };
  struct Watch {
    int fd;
    Callback onReadable;
    Pending pending;
  };

  void fireDue();

  std::vector<Timer> timers_;
  std::vector<Watch> watches_;
  TimerId nextId_ = 1;
  bool manualClock_ = false;
  double manualNow_ = 0.0;
  bool quit_ = false;
};
