// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/Miravel.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderPath.h"
#include "plugin/BundleResourceLocator.h"
#include "PluginVersion.h"
#include "tests/resources/DroneFigures.h"
#include "tests/resources/ToneAnalysis.h"

// The factory drone of the shruti box as a musician hears it: one bellows under every reed, no
// loop to be heard, a low Sa that is a low reed, and a start as the bellows fills. The bundle is
// opened by the environment of FactoryProgramsSoundTest.cpp.
namespace {

constexpr double kRate = 44100.0;
constexpr double kSaHz = 164.81;  // program 0: Sa on E3, Pa B2, low Sa E2

// The mid of `seconds` of program 0 at --seed 1, in blocks of 512; `solo` leaves only that voice
// on (-1: all three). Each render is made once per process.
const std::vector<float>& programZero(double seconds, int solo = -1) {
  static std::map<std::pair<int, int>, std::vector<float>> made;
  std::vector<float>& mid = made[{static_cast<int>(seconds), solo}];
  if (!mid.empty()) return mid;
  ProcessRandom::seed(1);
  Miravel engine(kPluginVersion);
  engine.setResourceLocator(&bundleResourceLocator());
  engine.changeSampleRate(kRate);
  engine.applyProgram(0);
  if (solo >= 0) {
    for (int v = 0; v < Miravel::kVoiceCount; ++v) engine.setOn(v, v == solo);
  }
  RenderPath path;
  constexpr uint32_t kBlock = 512;
  path.initialize(engine, kBlock);
  std::vector<float> left(kBlock), right(kBlock);
  const auto blocks = static_cast<long>(seconds * kRate / kBlock);
  mid.reserve(static_cast<size_t>(blocks) * kBlock);
  for (long b = 0; b < blocks; ++b) {
    path.renderInstrument(engine, left.data(), right.data(), kBlock);
    for (uint32_t i = 0; i < kBlock; ++i) mid.push_back(0.5f * (left[i] + right[i]));
  }
  return mid;
}

}  // namespace

TEST(ShrutiDrone, EveryReedSwellsWithTheOneBellows) {
  // Voices 1-3, each alone in a render of its own (every engine blows the same strokes, and
  // within one engine every built-in reed the same bellows): how far each voice's level follows
  // the strokes rather than its own loop.
  std::vector<std::vector<double>> envelopes;
  for (int v = 0; v < 3; ++v)
    envelopes.push_back(figures::envelopeDb(programZero(60, v), kRate, 1.5, 0.05));
  double lowest = 1.0;
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      const double r = figures::pearson(envelopes[a], envelopes[b]);
      std::printf("bellows: envelope correlation of voices %d and %d (1.5 s smoothing): %.2f\n",
                  a + 1, b + 1, r);
      lowest = std::min(lowest, r);
    }
  }
  EXPECT_GE(lowest, 0.7);
}

TEST(ShrutiDrone, NoSwellComesBackAtAFixedPeriodAndNoStretchRepeats) {
  // The envelope of the whole drone (120 s) and of each voice alone (60 s), against itself 2-30 s
  // later.
  double swell = figures::largestAutocorrelation(
                     figures::envelopeDb(programZero(120), kRate, 1.5, 0.1), 20, 300)
                     .value;
  for (int v = 0; v < 3; ++v) {
    const figures::Peak p = figures::largestAutocorrelation(
        figures::envelopeDb(programZero(60, v), kRate, 1.5, 0.1), 20, 300);
    std::printf("bellows: voice %d alone, envelope autocorrelation at 2-30 s at most %.2f "
                "(%.1f s)\n",
                v + 1, p.value, p.at * 0.1);
    swell = std::max(swell, p.value);
  }
  // Any 2 s of the drone against everything before it; the voice on Sa alone for comparison (a
  // loop pulled only by the bellows' cent or two).
  const figures::Peak again = figures::largestRepetition(programZero(120), kRate, 2.0, 1.0);
  const figures::Peak alone = figures::largestRepetition(programZero(60, 1), kRate, 2.0, 1.0);
  std::printf(
      "bellows: envelope autocorrelation at 2-30 s at most %.2f; a 2 s window against every "
      "earlier stretch of 120 s at most %.4f (%.2f s back); of the Sa voice alone over 60 s %.4f "
      "(%.2f s back)\n",
      swell, again.value, again.at, alone.value, alone.at);
  EXPECT_LE(swell, 0.8);
  EXPECT_LE(again.value, 0.8);
}

TEST(ShrutiDrone, TheLowSaIsALowReedWithTheBoxFormantInPlace) {
  // Voice 3 (E2) against voice 2 (E3), each alone: their spectral envelopes from 200 Hz to
  // 5 kHz on the Sa's partials, unshifted. A slowed reed carries the box's formant down with it.
  auto envelope = [](const std::vector<float>& x, double f0) {
    const ToneAnalysis a(x, kRate, f0, 0.372);
    return figures::envelopeDb(a.meanSpectrum(1.0, 9.0), a.binHz(), kSaHz, 200.0, 5000.0);
  };
  const std::vector<double> low = envelope(programZero(10, 2), kSaHz / 2);
  const std::vector<double> sa = envelope(programZero(10, 1), kSaHz);
  const double r = figures::pearson(low, sa);
  std::printf("zones: spectral envelope of the low Sa against the Sa, 200 Hz-5 kHz: r %.2f\n", r);
  EXPECT_GE(r, 0.8);
}

TEST(ShrutiDrone, TheDroneSpeaksAsTheBellowsFills) {
  const std::vector<float>& x = programZero(10);
  const std::vector<double> env = figures::envelopeDb(x, kRate, 0.010, 0.001);  // from 5 ms
  double settled = 0.0;
  for (size_t i = 400; i < 1000; ++i) settled += env[i] / 600.0;
  size_t reached = 0;
  while (reached < env.size() && env[reached] < settled - 1.0) ++reached;
  const double riseMs = 5.0 + static_cast<double>(reached);
  std::printf(
      "start: first sample %.4f, first 10 ms %.1f dB under the level at 0.4-1 s, within 1 dB of "
      "it after %.0f ms\n",
      std::abs(x[0]), settled - env[0], riseMs);
  EXPECT_LT(std::abs(x[0]), 1e-3);
  EXPECT_GE(settled - env[0], 30.0);
  EXPECT_GE(riseMs, 150.0);
  EXPECT_LE(riseMs, 400.0);
}
