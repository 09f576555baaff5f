// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/ProcessRandom.h"
#include "engine/TSP.h"
#include "engine/TampuraString.h"

namespace {

using Switches = std::array<bool, 5>;
using Gaps = std::array<int32_t, 5>;
using Starts = std::array<int32_t, 5>;

constexpr Switches kAllOn = {true, true, true, true, true};

// A scheduler over five strings without samples: a pluck still marks a string as playing, which
// is how these tests see it.
struct Scheduler {
  TampuraString strings[5];
  TSP tsp{strings};

  void configure(const Switches& on, const Gaps& gaps, int32_t speed = 100,
                 int32_t rate = 44100) {
    for (int i = 0; i < 5; ++i) {
      tsp.on[i].set(on[i]);
      tsp.gaps[i].set(gaps[i]);
    }
    tsp.setSpeed(speed);
    tsp.sampleRate.set(rate);
    tsp.scheduleRecompute();
  }

  Starts starts() const {
    Starts s{};
    for (int i = 0; i < 5; ++i) s[i] = tsp.starts[i].get();
    return s;
  }

  // One block: the string plucked in it, or -1. Forgets the pluck so the next block starts clean.
  int block() {
    tsp.advance();
    int plucked = -1;
    for (int i = 0; i < 5; ++i) {
      auto& p = strings[i].playback;
      if (p.playing.get() != 0 || p.restart.pending()) {
        EXPECT_EQ(plucked, -1) << "two strings plucked in one block";
        plucked = i;
        p.playing.set(0);
        p.restart.cancel();
      }
    }
    return plucked;
  }

  std::vector<int> blocks(int count) {
    std::vector<int> plucked;
    for (int b = 0; b < count; ++b) plucked.push_back(block());
    return plucked;
  }
};

struct ScheduleCase {
  const char* name;
  Switches on;
  Gaps gaps;
  int32_t speed;
  int32_t rate;
  Starts starts;
  int32_t cycle;
};

class StartPoints : public ::testing::TestWithParam<ScheduleCase> {};

struct PluckCase {
  const char* name;
  Switches on;
  Gaps gaps;                // ms at 1000 Hz: one frame each
  std::vector<int> blocks;  // the string plucked in each block of 10 frames, -1 for none
};

class PluckOrder : public ::testing::TestWithParam<PluckCase> {};

constexpr Gaps kMixed = {1000, 800, 800, 800, 1200};
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

}  // namespace

TEST_P(StartPoints, FollowFromGapsSwitchesSpeedAndRate) {
  const ScheduleCase& c = GetParam();
  Scheduler s;
  s.configure(c.on, c.gaps, c.speed, c.rate);
  EXPECT_EQ(s.starts(), c.starts);
  EXPECT_EQ(s.tsp.cycleLength.get(), c.cycle);
  EXPECT_FALSE(s.tsp.fuzzChanged.get());
}

INSTANTIATE_TEST_SUITE_P(
    TSP, StartPoints,
    ::testing::Values(
        ScheduleCase{"AllOn", kAllOn, kMixed, 100, 44100, {0, 44100, 79380, 114660, 149940},
                     202860},
        ScheduleCase{"Speed200", kAllOn, kMixed, 200, 44100, {0, 88200, 158760, 229320, 299880},
                     405720},
        ScheduleCase{"Speed50", kAllOn, kMixed, 50, 44100, {0, 22050, 39690, 57330, 74970},
                     101430},
        // The first switched-on string starts at 0; the gap of an off string does not count.
        ScheduleCase{"String1Off", {false, true, true, true, true}, kMixed, 100, 44100,
                     {0, 0, 35280, 70560, 105840}, 158760},
        // An off string gets the start point of the next one.
        ScheduleCase{"String3Off", {true, true, false, true, true}, kMixed, 100, 44100,
                     {0, 44100, 79380, 79380, 114660}, 167580},
        ScheduleCase{"Rate48000", kAllOn, kMixed, 100, 48000, {0, 48000, 86400, 124800, 163200},
                     220800},
        ScheduleCase{"AllOff", {}, kMixed, 100, 44100, {0, 0, 0, 0, 0}, 0},
        ScheduleCase{"AllGapsZero", kAllOn, {0, 0, 0, 0, 0}, 100, 44100, {0, 0, 0, 0, 0}, 0},
        // Gaps far beyond any parameter range stop at the end of the frame range.
        ScheduleCase{"HugeGapsSaturate", kAllOn, {kMax, kMax, kMax, kMax, kMax}, 100, 44100,
                     {0, kMax, kMax, kMax, kMax}, kMax}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_P(PluckOrder, FirstBlockAtOrAfterEachStartPlucksAtMostOneString) {
  const PluckCase& c = GetParam();
  Scheduler s;
  s.tsp.blockSize.set(10);
  s.configure(c.on, c.gaps, 100, 1000);
  EXPECT_EQ(s.blocks(static_cast<int>(c.blocks.size())), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    TSP, PluckOrder,
    ::testing::Values(
        // Starts 0, 31, 35, 60, 80, cycle 100: strings 2 and 3 both qualify in the block at 40,
        // only string 2 is plucked, and string 3 is missed for the whole cycle.
        PluckCase{"TwoStartsInOneBlock", kAllOn, {31, 4, 25, 20, 20},
                  {0, -1, -1, -1, 1, -1, 3, -1, 4, -1, 0, -1, -1, -1, 1, -1, 3, -1, 4, -1}},
        // Starts 0, 25, 50, 75: a start inside a block fires in the next block.
        PluckCase{"StartsBetweenBlocks", {true, true, true, true, false}, {25, 25, 25, 25, 0},
                  {0, -1, -1, 1, -1, 2, -1, -1, 3, -1, 0, -1, -1, 1, -1, 2, -1, -1, 3, -1}},
        // String 2 is off: string 3 takes its place at 30 even though string 2's start is 30 too.
        PluckCase{"OffStringSkipped", {true, false, true, true, true}, {30, 4, 30, 20, 20},
                  {0, -1, -1, 2, -1, -1, 3, -1, 4, -1, 0, -1, -1, 2, -1, -1, 3, -1, 4, -1}},
        PluckCase{"String1Off", {false, true, true, true, true}, {500, 40, 30, 20, 10},
                  {1, -1, -1, -1, 2, -1, -1, 3, -1, 4, 1, -1, -1, -1, 2, -1, -1, 3, -1, 4}},
        // Cycle 95: after the wrap the positions are 5, 15, ..., 85, so the first cycle takes
        // ten blocks and the second nine.
        PluckCase{"CycleNotAMultipleOfTheBlock", {true, true, false, false, false},
                  {50, 45, 0, 0, 0},
                  {0, -1, -1, -1, -1, 1, -1, -1, -1, -1, 0, -1, -1, -1, -1, 1, -1, -1, -1, 0,
                   -1, -1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TSP, PositionRunsUpToTheCycleAndWraps) {
  Scheduler s;
  s.tsp.blockSize.set(10);
  s.configure({true, true, false, false, false}, {50, 45, 0, 0, 0}, 100, 1000);
  std::vector<int32_t> positions;
  for (int b = 0; b < 11; ++b) {
    s.tsp.advance();
    positions.push_back(s.tsp.position.get());
  }
  EXPECT_EQ(positions, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 5, 15}));
}

TEST(TSP, WithoutACycleNothingIsPluckedAndThePositionStays) {
  Scheduler s;
  s.configure({}, kMixed);
  s.tsp.position.set(300);
  EXPECT_EQ(s.blocks(3), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(s.tsp.position.get(), 300);
}

TEST(TSP, StartPointsOutsideTheCycleAreNeverReached) {
  // A strong fuzz can leave a start point at or past the cycle length, or more than one block
  // below 0 when string 1 is off.
  Scheduler s;
  s.tsp.blockSize.set(10);
  for (int i = 1; i < 5; ++i) s.tsp.on[i].set(true);
  const Starts starts = {0, -15, -5, 100, 50};
  for (int i = 0; i < 5; ++i) s.tsp.starts[i].set(starts[i]);
  s.tsp.cycleLength.set(100);
  EXPECT_EQ(s.blocks(20), (std::vector<int>{2, -1, -1, -1, -1, 4, -1, -1, -1, -1,
                                            2, -1, -1, -1, -1, 4, -1, -1, -1, -1}));
}

TEST(TSP, SpeedAndFuzzSettersDeriveTheirFactors) {
  Scheduler s;
  s.tsp.setSpeed(200);
  EXPECT_EQ(s.tsp.speed.get(), 200);
  EXPECT_EQ(s.tsp.timeScale.get(), 200 * 0.01f);
  s.tsp.setFuzz(0.1f);
  EXPECT_EQ(s.tsp.fuzzAmount.get(), 0.1f);
  EXPECT_EQ(s.tsp.fuzz.get(), 0.1f * 250.0f);
  EXPECT_TRUE(s.tsp.fuzzChanged.get());
}

TEST(TSP, SampleRateIsTruncatedAndKeptInRange) {
  Scheduler s;
  const std::pair<double, int32_t> cases[] = {
      {48000.9, 48000},
      {-1.5, -1},
      {1e12, kMax},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [hz, expected] : cases) {
    s.tsp.setSampleRate(hz);
    EXPECT_EQ(s.tsp.sampleRate.get(), expected) << hz;
  }
}

TEST(ProcessRandom, ValuesAreNonNegative31BitAndReseedingRepeatsThem) {
  auto draw = [](uint64_t seed) {
    ProcessRandom::seed(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < 2000; ++i) values.push_back(ProcessRandom::next());
    return values;
  };
  const std::vector<int32_t> first = draw(42);
  int32_t highest = 0;
  for (int32_t v : first) {
    ASSERT_GE(v, 0);
    highest = std::max(highest, v);
  }
  EXPECT_GE(highest, 1 << 30);  // the top bit of the 31 is used
  EXPECT_EQ(draw(42), first);
  EXPECT_NE(draw(43), first);
}
