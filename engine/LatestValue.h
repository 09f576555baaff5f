// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>

// A value that one thread sets while another reads it: a read sees the whole of one value that
// was set, the latest or a recent one, and implies nothing about any other memory. The engines'
// settings (pitch ratio, gaps, switches, speed, rates) and the voices' play state cross between
// the control and the render thread through cells like this, never through a plain field. Loads
// and stores are relaxed: the same single store a plain field would cost.
template <class T>
class LatestValue {
  static_assert(std::atomic<T>::is_always_lock_free, "the render thread never locks");

public:
  constexpr LatestValue() = default;
  // Not explicit, so that a cell is initialised like the plain field it stands for.
  constexpr LatestValue(T initial) : value_(initial) {}
  LatestValue(const LatestValue&) = delete;
  LatestValue& operator=(const LatestValue&) = delete;

  T get() const { return value_.load(std::memory_order_relaxed); }
  void set(T value) { value_.store(value, std::memory_order_relaxed); }

private:
  std::atomic<T> value_{};
};
