// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>

// A request with one value that one thread posts and the render thread takes at its next block,
// such as a pluck deferred until a sounding voice has faded out. The taker that sees the request
// pending also sees the value posted with it; a request posted again before it was taken
// replaces the value, and one posted while the last is being taken may be merged with it.
template <class T>
class PendingRequest {
  static_assert(std::atomic<T>::is_always_lock_free, "the render thread never locks");

public:
  constexpr PendingRequest() = default;
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  void post(T value) {
    value_.store(value, std::memory_order_relaxed);
    pending_.store(true, std::memory_order_release);
  }
  // Drops a request not yet taken.
  void cancel() { pending_.store(false, std::memory_order_release); }

  bool pending() const { return pending_.load(std::memory_order_acquire); }
  // The value last posted, pending or not, for a look without taking it.
  T value() const { return value_.load(std::memory_order_relaxed); }
  // The value of the request, which is no longer pending; call only after pending() said true.
  // Released, so that a poster which sees the request taken posts after the value was read.
  T take() {
    const T value = value_.load(std::memory_order_relaxed);
    pending_.store(false, std::memory_order_release);
    return value;
  }

private:
  std::atomic<T> value_{};
  std::atomic<bool> pending_{false};
};
