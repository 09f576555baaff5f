// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Lets the control thread free what a render may still be reading. The render thread brackets each
// block with enterBlock and leaveBlock; the control thread first unpublishes the data (stores the
// new pointer), then waits here until no block that could have read the old pointer is running.
// No lock: the render thread only increments a counter, odd while inside a block.
//
// The sample pointers are stored and loaded sequentially consistent, like the counter here: then
// either the control thread sees the block running and waits for it, or the block sees the new
// pointer.
class RenderGuard {
public:
  // Render thread, before the block reads any voice's sample.
  void enterBlock() { blocks.fetch_add(1, std::memory_order_seq_cst); }

  // Render thread, after the block's last read of a sample.
  void leaveBlock() { blocks.fetch_add(1, std::memory_order_release); }

  // Control thread: returns once every block that was running when it was called has ended. Costs
  // at most the rest of one block; nothing is waited for when no render runs.
  void waitForBlockBoundary() const {
    // An even count was left by a block's end, whose reads thus come before the free.
    const uint64_t seen = blocks.load(std::memory_order_seq_cst);
    if ((seen & 1u) == 0) return;
    while (blocks.load(std::memory_order_acquire) == seen) std::this_thread::yield();
  }

private:
  std::atomic<uint64_t> blocks{0};
};
