// SPDX-License-Identifier: ISC
// The cells through which the control, loader and render threads hand values over, each driven
// by two real threads. Run under ThreadSanitizer they show that the hand-overs are free of data
// races; in every build they check that a reader never sees a torn, stale-before-known or
// unfinished value.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/LatestValue.h"
#include "engine/PendingRequest.h"
#include "engine/PublishedPointer.h"

namespace {

constexpr uint32_t kRounds = 20000;

// A double whose two 32-bit halves both hold k: a torn read shows as unequal halves.
double marked(uint32_t k) { return std::bit_cast<double>((uint64_t{k} << 32) | k); }

TEST(HandOver, ALatestValueIsReadWholeAndNeverGoesBack) {
  LatestValue<double> cell{marked(1)};
  std::thread writer([&] {
    for (uint32_t k = 2; k <= kRounds; ++k) cell.set(marked(k));
  });
  uint32_t last = 1;
  while (last < kRounds) {
    const auto bits = std::bit_cast<uint64_t>(cell.get());
    const auto high = static_cast<uint32_t>(bits >> 32);
    if (high != static_cast<uint32_t>(bits) || high < last) {
      ADD_FAILURE() << "read " << std::hex << bits << " after " << last;
      break;
    }
    last = high;
  }
  writer.join();
}

TEST(HandOver, APublishedRecordIsSeenComplete) {
  struct Record {
    std::array<uint32_t, 64> frames;
  };
  std::vector<std::unique_ptr<Record>> records(kRounds / 20);
  for (auto& record : records) record = std::make_unique<Record>();
  PublishedPointer<const Record> published;

  std::thread loader([&] {
    for (uint32_t k = 0; k < records.size(); ++k) {
      records[k]->frames.fill(k + 1);  // prepared completely before anyone may see it
      published.publish(records[k].get());
    }
  });
  const Record* last = records.back().get();
  for (const Record* seen = nullptr; seen != last;) {
    seen = published.get();
    if (seen == nullptr) continue;
    const uint32_t id = seen->frames[0];
    bool complete = id >= 1 && id <= records.size() && seen == records[id - 1].get();
    for (uint32_t frame : seen->frames) complete = complete && frame == id;
    if (!complete) {
      ADD_FAILURE() << "record " << id << " seen unfinished";
      break;
    }
  }
  loader.join();
}

TEST(HandOver, ATakenRequestCarriesTheValuePostedWithIt) {
  PendingRequest<int32_t> request;
  std::atomic<bool> stop{false};
  std::thread poster([&] {
    for (int32_t k = 0; k < static_cast<int32_t>(kRounds) && !stop; ++k) {
      while (request.pending() && !stop) std::this_thread::yield();
      request.post(k);
    }
  });
  for (int32_t expected = 0; expected < static_cast<int32_t>(kRounds);) {
    if (!request.pending()) {
      std::this_thread::yield();
      continue;
    }
    const int32_t taken = request.take();
    if (taken != expected) {
      ADD_FAILURE() << "took " << taken << " for request " << expected;
      break;
    }
    ++expected;
  }
  stop = true;
  poster.join();
  EXPECT_FALSE(request.pending());
  request.post(7);
  request.cancel();
  EXPECT_FALSE(request.pending());
  EXPECT_EQ(request.value(), 7);
}

}  // namespace
