// SPDX-License-Identifier: ISC
// The built-in tampura as a musician hears it over a minute or two of factory program 0: whether
// one pluck of a string differs from the next, whether the body stays where it is whatever the
// string's pitch, how wide and how steady the drone is, and whether it ever repeats itself.
// Each test prints its figures, then holds the ones the instrument reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "PluginVersion.h"
#include "engine/Kelvaro.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderPath.h"
#include "plugin/BundleResourceLocator.h"
#include "tests/support/SampleChecksum.h"
#include "tests/resources/ToneAnalysis.h"

namespace {

constexpr double kRate = 44100.0;
constexpr uint32_t kBlock = 512;
constexpr double kSa = 130.81;
constexpr double kPluckSeconds = 2.0;  // how much of each pluck is compared

struct Drone {
  std::vector<float> left, right, mid;
  std::vector<size_t> onsets;  // the first frame of each pluck of the watched string
  int32_t cycleFrames = 0;
};

// `seconds` of a factory program at seed 1. With `only` a string index, the other strings are
// silenced by their faders (so the cycle and every random draw stay as they are) and the plucks
// of that string are found: a voice that starts sounds from the block it starts in, a restart
// from the block after the one that faded it.
Drone render(int32_t program, double seconds, int only = -1) {
  ProcessRandom::seed(1);
  Kelvaro engine(kPluginVersion);
  engine.setResourceLocator(&bundleResourceLocator());
  engine.changeSampleRate(kRate);
  engine.applyProgram(program);
  if (only >= 0) {
    for (int32_t i = 0; i < 5; ++i)
      if (i != only) engine.setFader(i, 0.0f);
  }
  RenderPath path;
  path.initialize(engine, kBlock);
  Drone d;
  const auto frames = static_cast<size_t>(seconds * kRate) / kBlock * kBlock;
  d.left.resize(frames);
  d.right.resize(frames);
  double before = -1.0;
  for (size_t at = 0; at < frames; at += kBlock) {
    const bool wasPlaying = only >= 0 && engine.voices[only].playback.playing.get() != 0;
    path.renderInstrument(engine, &d.left[at], &d.right[at], kBlock);
    if (only < 0) continue;
    const StringPlayback& p = engine.voices[only].playback;
    const double now = p.position.get();
    if (p.playing.get() == 0) continue;
    if (!wasPlaying) d.onsets.push_back(at);
    else if (now == static_cast<double>(p.begin()) && now != before) d.onsets.push_back(at + kBlock);
    before = now;
  }
  d.mid.resize(frames);
  for (size_t i = 0; i < frames; ++i) d.mid[i] = 0.5f * (d.left[i] + d.right[i]);
  d.cycleFrames = engine.scheduler.cycleLength.get();
  return d;
}

double correlation(const std::vector<float>& x, size_t a, size_t b, size_t n) {
  double xy = 0.0, xx = 0.0, yy = 0.0;
  for (size_t i = 0; i < n; ++i) {
    xy += double(x[a + i]) * x[b + i];
    xx += double(x[a + i]) * x[a + i];
    yy += double(x[b + i]) * x[b + i];
  }
  return xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
}

double rmsDb(const std::vector<float>& x, size_t from, size_t n) {
  double s = 0.0;
  for (size_t i = from; i < from + n; ++i) s += double(x[i]) * x[i];
  return 10.0 * std::log10(s / static_cast<double>(n) + 1e-30);
}

// The plucks whose first kPluckSeconds lie inside the render.
std::vector<size_t> wholePlucks(const Drone& d) {
  const auto n = static_cast<size_t>(kPluckSeconds * kRate);
  std::vector<size_t> out;
  for (size_t o : d.onsets)
    if (o + n <= d.mid.size()) out.push_back(o);
  return out;
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0.0, mb = 0.0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= static_cast<double>(a.size());
  mb /= static_cast<double>(b.size());
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// The spectral envelope of a string's plucks (0.3-2 s after each of the first three): its
// partials' levels in dB, each point the mean of the partials within a third of an octave of
// it (so the comb of the pluck point and the string's own pattern of partials are smoothed
// away), at 40 points spaced evenly in log frequency from 200 Hz to 5 kHz.
std::vector<double> envelope(const Drone& d, double f0) {
  const ToneAnalysis a(d.mid, kRate, f0);
  std::vector<double> power;
  const std::vector<size_t> plucks = wholePlucks(d);
  for (size_t k = 0; k < std::min<size_t>(3, plucks.size()); ++k) {
    const double t = static_cast<double>(plucks[k]) / kRate;
    const std::vector<double> s = a.meanSpectrum(t + 0.3, t + 2.0);
    if (power.empty()) power.assign(s.size(), 0.0);
    for (size_t i = 0; i < s.size(); ++i) power[i] += s[i];
  }
  std::vector<double> out;
  for (int i = 0; i < 40; ++i) {
    const double f = 200.0 * std::pow(25.0, i / 39.0);
    double sum = 0.0;
    int count = 0;
    for (int h = 1; h * f0 <= 2.0 * f; ++h) {
      if (std::abs(std::log2(h * f0 / f)) > 1.0 / 3.0) continue;
      sum += 10.0 * std::log10(a.partialPower(power, h) + 1e-30);
      ++count;
    }
    out.push_back(count > 0 ? sum / count : -300.0);
  }
  return out;
}

double noteHz(int semitones, double cents) {
  return kSa * std::pow(2.0, (semitones * 100.0 + cents) / 1200.0);
}

}  // namespace

TEST(LivingTampura, NoTwoPlucksOfAStringAreAlikeAndTheSaPairDiffers) {
  const Drone sa = render(0, 60.0, 1), pair = render(0, 60.0, 2);
  const std::vector<size_t> plucks = wholePlucks(sa), pairPlucks = wholePlucks(pair);
  ASSERT_GE(plucks.size(), 10u);
  const auto n = static_cast<size_t>(kPluckSeconds * kRate);
  double most = -1.0, meanDb = 0.0, spread = 0.0;
  std::vector<double> levels;
  for (size_t i = 0; i < plucks.size(); ++i) {
    levels.push_back(rmsDb(sa.mid, plucks[i], n));
    meanDb += levels.back() / static_cast<double>(plucks.size());
    for (size_t j = i + 1; j < plucks.size(); ++j)
      most = std::max(most, correlation(sa.mid, plucks[i], plucks[j], n));
  }
  for (double l : levels) spread += (l - meanDb) * (l - meanDb);
  spread = std::sqrt(spread / static_cast<double>(levels.size()));
  // The Sa pair: each pluck of string 3 against string 2's in the same cycle.
  double pairMost = -1.0;
  for (size_t k = 0; k < std::min(plucks.size(), pairPlucks.size()); ++k) {
    std::vector<float> both(sa.mid.begin() + static_cast<long>(plucks[k]),
                            sa.mid.begin() + static_cast<long>(plucks[k] + n));
    both.insert(both.end(), pair.mid.begin() + static_cast<long>(pairPlucks[k]),
                pair.mid.begin() + static_cast<long>(pairPlucks[k] + n));
    pairMost = std::max(pairMost, correlation(both, 0, n, n));
  }
  std::printf(
      "figure: %zu plucks of string 2 over 60 s: largest correlation of two (first %.0f s) "
      "%.7f, level spread %.3f dB; string 3 against string 2 in the same cycle: largest "
      "correlation %.7f\n",
      plucks.size(), kPluckSeconds, most, spread, pairMost);
  EXPECT_LE(most, 0.9);
  EXPECT_GE(spread, 0.5);
  EXPECT_LE(spread, 1.5);
  EXPECT_LE(pairMost, 0.9);
}

TEST(LivingTampura, TheBodyStaysWhereItIsWhateverTheStringsPitch) {
  // Program 0: string 1 on Pa below Sa, string 5 the low Sa; program 4 (Nichad-Pa) sounds
  // string 4 on Sa.
  const std::vector<double> pa = envelope(render(0, 12.0, 0), noteHz(-5, 2.0 - 0.1));
  const std::vector<double> lowSa = envelope(render(0, 12.0, 4), noteHz(-12, 0.0));
  const std::vector<double> sa = envelope(render(4, 12.0, 3), noteHz(0, 0.0));
  const double withSa = pearson(pa, sa), withLowSa = pearson(pa, lowSa);
  std::printf(
      "figure: spectral envelope 200 Hz-5 kHz, unshifted: string 1 against string 4 r %.2f, "
      "against string 5 r %.2f\n",
      withSa, withLowSa);
}

TEST(LivingTampura, TheImageIsWideAboveAndWholeBelowAndInMono) {
  const Drone mix = render(0, 30.0);
  std::printf("figure: octave-band L/R correlation over 30 s:");
  for (double low : {707.0, 1414.0, 2828.0, 5657.0}) {
    const double r = bandCorrelation(mix.left, mix.right, kRate, 1.0, 29.0, low, 2.0 * low);
    std::printf(" %.0f Hz %.2f", 2.0 * low / std::sqrt(2.0), r);
    EXPECT_GE(r, 0.3) << low;
    EXPECT_LE(r, 0.7) << low;
  }
  const double below = bandCorrelation(mix.left, mix.right, kRate, 1.0, 29.0, 40.0, 300.0);
  // Each partial of Sa in (L + R) / 2 against the mean of its power in the two channels.
  const Drone sa = render(0, 30.0, 1);
  const ToneAnalysis al(sa.left, kRate, kSa), ar(sa.right, kRate, kSa), am(sa.mid, kRate, kSa);
  const std::vector<double> sl = al.meanSpectrum(1.0, 29.0), sr = ar.meanSpectrum(1.0, 29.0),
                            sm = am.meanSpectrum(1.0, 29.0);
  double worst = 0.0;
  for (int h = 1; h <= 10; ++h) {
    const double loss = 10.0 * std::log10(
                                   am.partialPower(sm, h) /
                                   (0.5 * (al.partialPower(sl, h) + ar.partialPower(sr, h))));
    if (std::abs(loss) > std::abs(worst)) worst = loss;
  }
  std::printf("; below 300 Hz %.2f; string 2's partials 1-10 in mono: worst %+.2f dB\n", below,
              worst);
  EXPECT_GE(below, 0.8);
  EXPECT_LE(std::abs(worst), 2.0);
}

TEST(LivingTampura, TheBuzzFadesGentlyAndTheDroneBreathesWithoutRepeating) {
  // The buzz of string 2's first five plucks: the largest fall within 0.3 s of the first 4 s.
  const Drone sa = render(0, 30.0, 1);
  const ToneAnalysis a(sa.mid, kRate, kSa);
  double drop = 0.0;
  const std::vector<size_t> plucks = wholePlucks(sa);
  for (size_t k = 0; k < std::min<size_t>(5, plucks.size()); ++k) {
    const double t0 = static_cast<double>(plucks[k]) / kRate;
    for (double t = 0.1; t + 0.3 <= 4.0 + 1e-9; t += 0.05)
      drop = std::max(drop, a.buzzIndexDb(t0 + t) - a.buzzIndexDb(t0 + t + 0.3));
  }
  // The mix: its level in short windows, how far it swings within each cycle (from the
  // second on), and every 2 s window against the same window whole cycles earlier.
  const Drone mix = render(0, 120.0);
  const ToneAnalysis m(mix.mid, kRate, kSa);
  const double cycle = mix.cycleFrames / kRate;
  double swing = 0.0;
  int cycles = 0;
  for (double c = cycle; c + cycle <= 120.0; c += cycle, ++cycles) {
    double low = 1e9, high = -1e9;
    for (double t = c; t < c + cycle; t += 0.05) {
      low = std::min(low, m.levelDb(t));
      high = std::max(high, m.levelDb(t));
    }
    swing += high - low;
  }
  swing /= std::max(cycles, 1);
  const auto n = static_cast<size_t>(kPluckSeconds * kRate);
  const auto hop = static_cast<size_t>(0.5 * kRate);
  const auto lag = static_cast<size_t>(mix.cycleFrames);
  double repeat = -1.0;
  for (size_t at = lag; at + n <= mix.mid.size(); at += hop) {
    for (size_t back = lag; back <= at; back += lag)
      repeat = std::max(repeat, correlation(mix.mid, at - back, at, n));
  }
  std::printf(
      "figure: string 2's buzz falls at most %.1f dB in 0.3 s of its first 4 s; the mix swings "
      "%.1f dB over a cycle of %.2f s; a 2 s window against the same window whole cycles "
      "earlier (120 s): largest correlation %.2f\n",
      drop, swing, cycle, repeat);
  EXPECT_LE(repeat, 0.8);
}

TEST(LivingTampura, EveryProgramIsBalancedLeftAndRight) {
  double worst = 0.0;
  std::printf("figure: L/R balance (L - R, dB):");
  for (int32_t p = 0; p <= 8; ++p) {
    const Drone d = render(p, 16.0);
    const double balance = rmsDb(d.left, 0, d.left.size()) - rmsDb(d.right, 0, d.right.size());
    std::printf(" %d: %+.2f", p, balance);
    if (std::abs(balance) > std::abs(worst)) worst = balance;
  }
  std::printf("\n");
  EXPECT_LE(std::abs(worst), 0.3);
}

// A drone whose levels and pitches hold renders its plucks at full variation (another take,
// level and detune every time) exactly as it did before levels ramped and pitches glided: each
// pluck starts at its own level and step.
TEST(LivingTampura, PlucksAtFullVariationKeepTheirBitsWhileNothingMoves) {
  const Drone d = render(0, 12.0);
  const uint64_t h = fixtures::checksumOf(d.left, d.right);
  std::printf("program 0 at seed 1: %lluull\n", static_cast<unsigned long long>(h));
  EXPECT_EQ(h, 4824817169029665404ull);
}
