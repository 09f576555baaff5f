// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Counts what the calling thread does that a render thread must never do: heap allocations and
// frees (malloc and its family, operator new and delete), lock waits (mutexes, read-write locks,
// condition variables, semaphores, spin locks) and file opens. The counting functions replace
// the C library's and the C++ run-time's for the whole test executable (RealtimeProbe.cpp), and
// count only on a thread between start() and stop(); other threads pass straight through.
class RealtimeProbe {
public:
  struct Counts {
    uint64_t allocations = 0;
    uint64_t frees = 0;
    uint64_t locks = 0;
    uint64_t fileOpens = 0;

    bool none() const { return allocations + frees + locks + fileOpens == 0; }
  };

  // On the thread to watch: clears its counts and starts counting.
  static void start();
  // Stops counting on this thread and gives what it counted since start().
  static Counts stop();
};
