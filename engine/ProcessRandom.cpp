// SPDX-License-Identifier: ISC
#include "engine/ProcessRandom.h"

#include <atomic>
#include <ctime>

namespace {

constexpr uint64_t kIncrement = 0x9E3779B97F4A7C15ull;

std::atomic<uint64_t> state{0};
std::atomic<bool> seeded{false};

// A counter stepped by a fixed odd constant and scrambled: each caller claims its own counter
// value with one atomic add, so concurrent draws never repeat or tear a value.
uint64_t scramble(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

int32_t ProcessRandom::next() {
  const uint64_t counter = state.fetch_add(kIncrement, std::memory_order_relaxed) + kIncrement;
  return static_cast<int32_t>(scramble(counter) >> 33);
}

void ProcessRandom::seedFromTimeOnce() {
  if (seeded.exchange(true, std::memory_order_relaxed)) return;
  state.store(static_cast<uint64_t>(std::time(nullptr)), std::memory_order_relaxed);
}

void ProcessRandom::seed(uint64_t value) {
  seeded.store(true, std::memory_order_relaxed);
  state.store(value, std::memory_order_relaxed);
}
