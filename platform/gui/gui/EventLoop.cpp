// SPDX-License-Identifier: ISC
#include "platform/gui/gui/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Runs timers and descriptor callbacks on one thread. Each pass of runFor sleeps in poll until the
// nearest due time, readable input or the end time, calls the ready watches, then fireDue. Once
// the manual clock is on, timers fire only through advance, which steps that clock from one due
// time to the next. Callbacks may change either list, so entries are looked up again by id or
// descriptor before each call.
double monotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

EventLoop& EventLoop::main() {
  static EventLoop loop;
  return loop;
}

EventLoop::TimerId EventLoop::addTimer(double delay, double interval, Callback callback) {
  const TimerId id = nextId_++;
  timers_.push_back(Timer{id, now() + std::max(delay, 0.0), std::max(interval, 0.0),
                          std::move(callback)});
  return id;
}

void EventLoop::removeTimer(TimerId id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool EventLoop::hasTimer(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

void EventLoop::watch(int fd, Callback onReadable, Pending pending) {
  unwatch(fd);
  watches_.push_back(Watch{fd, std::move(onReadable), std::move(pending)});
}

void EventLoop::unwatch(int fd) {
  std::erase_if(watches_, [fd](const Watch& w) { return w.fd == fd; });
}

double EventLoop::now() const { return manualClock_ ? manualNow_ : monotonicSeconds(); }

void EventLoop::useManualClock(double start) {
  // Read before the switch, since now() depends on the mode: a timer due at 105 with the clock at
  // 100 and a start of 0 becomes due at 5.
  const double current = now();
  for (Timer& t : timers_) t.due = start + (t.due - current);
  manualNow_ = start;
  manualClock_ = true;
}

void EventLoop::advance(double seconds) {
  // Timers made so far keep their due times: the manual clock starts where the real one is.
  if (!manualClock_) useManualClock(monotonicSeconds());
  const double target = manualNow_ + std::max(seconds, 0.0);
  for (;;) {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > target) break;
    // Stepping to each due time lets a callback see that time in now(): advancing 1.0 past a new
    // timer with delay and interval 0.25 fires it four times.
    manualNow_ = std::max(manualNow_, next->due);
    fireDue();
  }
  manualNow_ = target;
}

void EventLoop::fireDue() {
  const double current = now();
  // Callbacks may add or remove timers: fire by id, looking each one up again.
  std::vector<TimerId> due;
  for (const Timer& t : timers_)
    if (t.due <= current) due.push_back(t.id);
  for (TimerId id : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;
    // Copied, and the timer rescheduled or erased before the call, because the callback may remove
    // this timer or grow the list, either of which invalidates the iterator.
    Callback callback = it->callback;
    if (it->interval > 0.0) {
      // Due 10.0 with interval 0.5 moves to 10.5; if the real clock already reads 12.3, the check
      // below makes it 12.8.
      it->due += it->interval;
      // A loop that fell behind fires once, not once per missed tick.
      if (it->due <= current && !manualClock_) it->due = current + it->interval;
    } else {
      timers_.erase(it);
    }
    callback();
  }
}

void EventLoop::runFor(double seconds) {
  quit_ = false;
  const double end = monotonicSeconds() + seconds;
  while (!quit_) {
    const double current = monotonicSeconds();
    if (current >= end) break;
    double wait = end - current;
    if (!manualClock_)
      for (const Timer& t : timers_) wait = std::min(wait, std::max(t.due - current, 0.0));

    std::vector<pollfd> fds;
    std::vector<bool> queued;
    for (const Watch& w : watches_) {
      fds.push_back(pollfd{w.fd, POLLIN, 0});
      queued.push_back(w.pending && w.pending());
      if (queued.back()) wait = 0.0;
    }
    // Rounded up: a wait of 0.4 ms cut to 0 would make poll return at once and the loop spin until
    // the timer is due.
    const double ms = std::ceil(wait * 1000.0);
    // The infinite wait run() can produce must be capped, as converting infinity to int is
    // undefined; after the timeout the loop simply polls again.
    const int timeout = ms > 1e9 ? 1000000000 : static_cast<int>(ms);
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready >= 0) {
      for (size_t i = 0; i < fds.size(); ++i) {
        const pollfd& p = fds[i];
        if (!queued[i] && !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        // The callback may have unwatched this descriptor or others.
        auto it = std::find_if(watches_.begin(), watches_.end(),
                               [&p](const Watch& w) { return w.fd == p.fd; });
        if (it == watches_.end()) continue;
        Callback callback = it->onReadable;
        callback();
      }
    }
    if (!manualClock_) fireDue();
  }
}

void EventLoop::run() { runFor(std::numeric_limits<double>::infinity()); }
