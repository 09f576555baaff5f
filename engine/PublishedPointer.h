// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>

// A pointer to data that one thread prepares and another publishes to the render thread: a
// render that sees the pointer also sees everything written to the data before it was
// published. Stored and loaded sequentially consistent, like RenderGuard's block counter, so
// that a thread which unpublishes data and then finds no block running knows that no render
// still reads it (RenderGuard). Does not own the data.
template <class T>
class PublishedPointer {
public:
  constexpr PublishedPointer() = default;
  PublishedPointer(const PublishedPointer&) = delete;
  PublishedPointer& operator=(const PublishedPointer&) = delete;

  // The installing thread (control; in the LV2 port the render thread between blocks), once
  // the data is complete; null unpublishes.
  void publish(T* data) { pointer_.store(data, std::memory_order_seq_cst); }
  // Any thread.
  T* get() const { return pointer_.load(std::memory_order_seq_cst); }

private:
  std::atomic<T*> pointer_{nullptr};
};
