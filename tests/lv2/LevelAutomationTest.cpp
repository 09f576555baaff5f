// SPDX-License-Identifier: ISC
// Levels a host automates move smoothly: the gain of an automated render against the same
// render at a steady level, sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/lv2/LV2TestHost.h"

namespace {

using lv2test::Instance;

constexpr double kRate = 48000.0;

// The shruti box's program 0 with its first voice alone, at 0 dB everywhere.
void oneVoiceAtUnity(Instance& instance) {
  instance.applyPreset(0);
  for (int v = 2; v <= 5; ++v) instance.setControl("PR_MV_S_" + std::to_string(v) + "_ON", 0.0f);
  instance.setControl("PR_MV_S_1_FADER", 0.0f);
  instance.setControl("PR_MV_G_FADER", 0.0f);
}

// The gain of `automated` against `steady` at each frame where the steady render is loud enough
// to tell; NaN elsewhere.
std::vector<double> gainsOf(const std::vector<float>& automated, const std::vector<float>& steady) {
  std::vector<double> gains(steady.size(), NAN);
  for (size_t k = 0; k < steady.size(); ++k) {
    if (std::fabs(steady[k]) > 1e-3f) gains[k] = automated[k] / static_cast<double>(steady[k]);
  }
  return gains;
}

double decibels(double gain) { return 20.0 * std::log10(gain); }

struct Renders {
  std::vector<float> steady, automated;
};

// Runs a steady instance and an automated one side by side, `runs` runs of `frames` frames;
// set(run) gives the port `symbol` of the automated one its value for that run.
template <class Set>
Renders renderAutomated(const std::string& symbol, uint32_t block, uint32_t frames, int runs,
                        Set set) {
  Instance steady("urn:ovnr:drones:miravel", kRate, true, block);
  Instance automated("urn:ovnr:drones:miravel", kRate, true, block);
  oneVoiceAtUnity(steady);
  oneVoiceAtUnity(automated);
  Renders out;
  std::vector<float> ignored;
  for (int run = 0; run < runs; ++run) {
    automated.setControl(symbol, set(run));
    steady.render(frames, {frames}, out.steady, ignored);
    automated.render(frames, {frames}, out.automated, ignored);
  }
  return out;
}

}  // namespace

TEST(LevelAutomation, ASlowRampHasNoStepAboveFiveHundredthsOfADecibel) {
  // -40 to 0 dB over four seconds in host runs of 1024 frames, as a host's automation gives it.
  const int runs = static_cast<int>(4 * kRate / 1024);
  const Renders r = renderAutomated("PR_MV_G_FADER", 1024, 1024, runs + 8, [runs](int run) {
    return run >= runs ? 0.0f : -40.0f + 40.0f * static_cast<float>(run) / runs;
  });
  const std::vector<double> gains = gainsOf(r.automated, r.steady);
  double largest = 0.0;
  int compared = 0;
  for (size_t k = 1; k < gains.size(); ++k) {
    if (std::isnan(gains[k]) || std::isnan(gains[k - 1])) continue;
    largest = std::max(largest, std::fabs(decibels(gains[k] / gains[k - 1])));
    ++compared;
  }
  EXPECT_GT(compared, static_cast<int>(gains.size() / 2));
  EXPECT_LT(largest, 0.05);
  size_t first = 0;
  while (first < gains.size() && std::isnan(gains[first])) ++first;
  ASSERT_LT(first, gains.size());
  EXPECT_NEAR(decibels(gains[first]), -40.0, 0.5);
  EXPECT_NEAR(gains.back(), 1.0, 1e-6);
}

TEST(LevelAutomation, ATwentyDecibelStepTakesAtLeastTwoMilliseconds) {
  struct Case {
    const char* symbol;
    uint32_t block;  // the host's nominal block, which the engine renders in
  };
  const Case cases[] = {
      {"PR_MV_G_FADER", 1024},
      {"PR_MV_G_FADER", 64},  // a block of 1.3 ms: the step still takes longer
      {"PR_MV_S_1_FADER", 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " in blocks of " + std::to_string(c.block));
    constexpr int kRuns = 40;
    const Renders r = renderAutomated(c.symbol, c.block, 256, kRuns,
                                      [](int run) { return run < kRuns / 2 ? 0.0f : -20.0f; });
    const std::vector<double> gains = gainsOf(r.automated, r.steady);
    const double low = gains.back();
    EXPECT_NEAR(decibels(low), -20.0, 0.1);
    // The frames between the last at 0 dB and the first at -20 dB.
    size_t lastHigh = 0, firstLow = gains.size();
    for (size_t k = 0; k < gains.size(); ++k) {
      if (std::isnan(gains[k])) continue;
      if (gains[k] > 1.0 - 1e-4) lastHigh = k;
      if (gains[k] < low * (1.0 + 1e-4) && firstLow == gains.size()) firstLow = k;
    }
    ASSERT_LT(firstLow, gains.size());
    EXPECT_GE(static_cast<double>(firstLow - lastHigh) / kRate, 0.002);
    EXPECT_LT(static_cast<double>(firstLow - lastHigh) / kRate, 0.05);
  }
}
