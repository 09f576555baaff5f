#pragma once

namespace dronehost {

// Catches SIGINT and SIGTERM for as long as it lives, so that live playback stops cleanly
// instead of dying mid-write; the previous handlers come back on destruction. The handler
// interrupts blocking calls (no SA_RESTART), so a waiting device write returns at once.
class InterruptSignal {
public:
  InterruptSignal();
  ~InterruptSignal();
  InterruptSignal(const InterruptSignal&) = delete;
  InterruptSignal& operator=(const InterruptSignal&) = delete;

  bool requested() const;
  // The signal caught (SIGINT or SIGTERM), 0 before any.
  int signal() const;
};

}  // namespace dronehost
