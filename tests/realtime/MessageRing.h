// SPDX-License-Identifier: ISC
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A queue of small messages from one thread to one other, in fixed slots made up front, so that
// neither side allocates or locks: what a host's worker hands over between the render thread and
// its worker thread. A message longer than kMaxBytes, or one pushed into a full queue, is refused.
template <size_t kSlots, size_t kMaxBytes>
class MessageRing {
public:
  // Producer thread.
  bool push(const void* data, uint32_t size) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (size > kMaxBytes || tail - head_.load(std::memory_order_acquire) == kSlots) return false;
    Slot& slot = slots_[tail % kSlots];
    slot.size = size;
    std::memcpy(slot.bytes, data, size);
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer thread: hands the oldest message to `take(data, size)` and removes it; false when
  // the queue is empty.
  template <class Take>
  bool pop(Take&& take) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    const Slot& slot = slots_[head % kSlots];
    take(static_cast<const void*>(slot.bytes), slot.size);
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

private:
  struct Slot {
    uint32_t size = 0;
    alignas(8) uint8_t bytes[kMaxBytes];
  };
  std::array<Slot, kSlots> slots_{};
  std::atomic<size_t> head_{0};
  std::atomic<size_t> tail_{0};
};
