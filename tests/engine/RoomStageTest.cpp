// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/RoomStage.h"

namespace {

// Feeds sine tones through a RoomStage block by block and compares the result with the dry input,
// then stops the input and follows the ringing to its end. Each block goes into the stage's two
// bus buffers before process is called, and prepare comes before the first block. The checks read
// the left channel alone.
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 256;

// Needs from below x.size(); when they are equal the division is 0/0.
double rms(const std::vector<float>& x, size_t from) {
  double s = 0.0;
  for (size_t i = from; i < x.size(); ++i) s += double(x[i]) * x[i];
  return std::sqrt(s / static_cast<double>(x.size() - from));
}

// `seconds` of a sine at `hz` through the room, in blocks; the room's output and the dry input.
std::vector<float> through(RoomStage& room, double hz, double seconds, std::vector<float>& dry) {
  std::vector<float> out;
  for (size_t at = 0; at < static_cast<size_t>(seconds * kRate); at += kBlock) {
    for (uint32_t i = 0; i < kBlock; ++i) {
      // Counting at + i from the start of the tone keeps the sine unbroken across block edges.
      const auto v = static_cast<float>(
          0.3 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(at + i) / kRate));
      room.busLeft()[i] = room.busRight()[i] = v;
      dry.push_back(v);
    }
    std::vector<float> left(kBlock), right(kBlock);
    EXPECT_TRUE(room.process(true, left.data(), right.data(), kBlock, false));
    out.insert(out.end(), left.begin(), left.end());
  }
  return out;
}

}  // namespace

TEST(RoomStage, LowPartialsPassAsTheyCameHighOnesGainTheRoom) {
  RoomStage room;
  room.prepare(kRate, kBlock);
  std::vector<float> dry;
  const std::vector<float> low = through(room, 110.0, 1.0, dry);
  // Below the room: the instrument alone, at the stage's fixed output level.
  double difference = 0.0;
  // Skips the first 40 blocks, 10240 frames or about 213 ms, so the onset stays out of the
  // comparison.
  for (size_t i = kBlock * 40; i < low.size(); ++i)
    difference = std::max(difference, double(std::abs(low[i] - 0.75f * dry[i])));
  EXPECT_LT(difference, 0.03 * 0.3);
  room.prepare(kRate, kBlock);
  // through appends to dry, so the first tone has to go for input and output to match in length
  // again.
  dry.clear();
  const std::vector<float> high = through(room, 3000.0, 1.0, dry);
  EXPECT_GT(rms(high, kBlock * 40), 1.1 * 0.75 * rms(dry, kBlock * 40));
}

TEST(RoomStage, RingsOutAfterItsLastInputThenLeavesTheOutputAlone) {
  RoomStage room;
  room.prepare(kRate, kBlock);
  std::vector<float> dry;
  through(room, 3000.0, 0.2, dry);
  std::vector<float> left(kBlock, 7.0f), right(kBlock, 7.0f);
  int blocks = 0;
  float tail = 0.0f;
  // The cap ends the loop if process keeps returning true; 1000 blocks are 256000 frames, which
  // then fails the limit of 33600 below.
  while (room.process(false, left.data(), right.data(), kBlock, false) && blocks < 1000) {
    ++blocks;
    for (float v : left) tail = std::max(tail, std::abs(v));
  }
  EXPECT_GT(tail, 0.0f);                                      // the room rang on ...
  EXPECT_LE(blocks * kBlock, static_cast<int>(0.7 * kRate));  // ... for at most its tail
  std::fill(left.begin(), left.end(), 7.0f);
  EXPECT_FALSE(room.process(false, left.data(), right.data(), kBlock, true));
  EXPECT_EQ(left, std::vector<float>(kBlock, 7.0f));
}
