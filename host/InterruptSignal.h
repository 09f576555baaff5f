// SPDX-License-Identifier: ISC
#pragma once

#include <string>

namespace dronehost {

// Catches the signals that ask the process to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGALRM and the others whose default ends the process, except faults and SIGPIPE) for as
// long as it lives, so that a render or a playback stops cleanly instead of dying mid-write;
// the previous handlers come back on destruction. SIGINT and SIGTERM are always caught; the
// others only where nothing (nohup, a profiler) has taken them already. The handler interrupts
// blocking calls (no SA_RESTART), so a waiting device write returns at once. Main thread.
class InterruptSignal {
public:
  InterruptSignal();
  ~InterruptSignal();
  InterruptSignal(const InterruptSignal&) = delete;
  InterruptSignal& operator=(const InterruptSignal&) = delete;

  bool requested() const;
  // The signal caught, 0 before any.
  int signal() const;

  // Whether a living InterruptSignal has caught a signal: for code that must not wait then.
  static bool pending();
  // The pipe or socket that output is streamed into, -1 for none. When a stop is asked, the
  // handler makes it non-blocking, so that a write blocked on a reader that takes nothing
  // returns (a library's write loop would otherwise resume it after the signal).
  static void streamInto(int descriptor);
};

// "SIGHUP" for SIGHUP, "SIGRTMIN+2" for a real-time one.
std::string signalName(int number);

}  // namespace dronehost
