// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The random numbers of the whole process (the tampura's pluck variation). Seeded once from the
// time by the first engine; later engines leave the sequence alone. Lock-free, so the render
// thread (a schedule recompute at a cycle wrap) and the control thread may draw at the same time.
class ProcessRandom {
public:
  ProcessRandom() = delete;

  // The next value, uniform over 0 ... 2^31 - 1.
  static int32_t next();

  // Seeds the generator from the current time in seconds, unless it has been seeded before.
  static void seedFromTimeOnce();

  // Restarts the sequence at a fixed seed, so that schedules repeat (reproducible renders,
  // tests). Counts as the process's seeding: an engine built afterwards does not reseed it.
  static void seed(uint64_t value);
};
