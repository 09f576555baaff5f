#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BuiltInSampleFiles.h"
#include "BuiltInSamples.h"
#include "SampleLevels.h"
#include "SpectralPeak.h"
#include "ToneAnalysis.h"

namespace {

constexpr double kRate = 44100.0;
constexpr double kRelease = 0.010;  // where in a tampura file the string is let go

double cents(double hz, double target) { return 1200.0 * std::log2(hz / target); }

std::vector<float> mid(const AudioData& d) {
  std::vector<float> m(static_cast<size_t>(d.frames));
  for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (d.left[i] + d.right[i]);
  return m;
}

std::vector<double> slice(const std::vector<float>& v, double from, double to) {
  const auto a = std::min(v.size(), static_cast<size_t>(from * kRate));
  const auto b = std::min(v.size(), static_cast<size_t>(to * kRate));
  return {v.begin() + static_cast<long>(a), v.begin() + static_cast<long>(b)};
}

double rmsDb(const std::vector<float>& v, size_t from, size_t count) {
  double s = 0.0;
  for (size_t i = from; i < from + count; ++i) s += double(v[i]) * v[i];
  return 10.0 * std::log10(s / static_cast<double>(count) + 1e-30);
}

const AudioData& loaded(const std::string& name) {
  const AudioData* d = builtin::load(name);
  if (!d) {
    ADD_FAILURE() << name << ".spcmi is missing or unreadable in " << builtin::resourceFolder();
    static const AudioData empty;
    return empty;
  }
  return *d;
}

}  // namespace

TEST(BuiltInSamples, AllFiveAreCleanStereoAtFullRate) {
  for (const builtin::Expected& e : builtin::expected()) {
    SCOPED_TRACE(e.name);
    const AudioData& d = loaded(e.name);
    ASSERT_TRUE(d.loaded);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.sampleRate, 44100.0f);
    EXPECT_GE(d.frames / kRate, e.loops ? 5.0 : 16.0);
    double peak = 0.0;
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> x = builtin::channel(d, c);
      long bad = 0;
      double sum = 0.0;
      for (float v : x) {
        if (!std::isfinite(v) || std::fpclassify(v) == FP_SUBNORMAL) ++bad;
        peak = std::max(peak, double(std::abs(v)));
        sum += v;
      }
      EXPECT_EQ(bad, 0) << "non-finite or denormal samples in channel " << c;
      EXPECT_LT(std::abs(sum / static_cast<double>(x.size())), 1e-4) << "DC in channel " << c;
    }
    EXPECT_LE(20.0 * std::log10(peak), -1.0);
    EXPECT_GE(20.0 * std::log10(peak), -3.0);
  }
}

TEST(BuiltInSamples, EverySampleSoundsItsNoteWithinACent) {
  for (const builtin::Expected& e : builtin::expected()) {
    SCOPED_TRACE(e.name);
    const AudioData& d = loaded(e.name);
    ASSERT_TRUE(d.loaded);
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> x = builtin::channel(d, c);
      // A tampura while it is loud (it sinks a little as the buzz dies); a reed over its loop.
      const std::vector<double> part =
          e.loops ? slice(x, 0.0, d.frames / kRate) : slice(x, kRelease + 0.5, kRelease + 4.5);
      const double hz = spectralPeakHz(part, kRate, 0.97 * e.pitchHz, 1.03 * e.pitchHz);
      std::printf("pitch %-24s ch %d: %.4f Hz, %+.2f cents\n", e.name.c_str(), c, hz,
                  cents(hz, e.pitchHz));
      EXPECT_NEAR(cents(hz, e.pitchHz), 0.0, 1.0) << "channel " << c;
    }
  }
}

TEST(BuiltInSamples, ReedNotesLoopWithoutASeam) {
  for (const builtin::Expected& e : builtin::expected()) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    const AudioData& d = loaded(e.name);
    ASSERT_TRUE(d.loaded);
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> x = builtin::channel(d, c);
      const size_t n = x.size();
      // Continued from its end into its start, the loop steps no further than it does inside,
      // in value and in slope.
      double step = 0.0, bend = 0.0;
      for (size_t i = 0; i + 2 < n; ++i) {
        step = std::max(step, double(std::abs(x[i + 1] - x[i])));
        bend = std::max(bend, double(std::abs(x[i + 2] - 2 * x[i + 1] + x[i])));
      }
      const double seamStep = std::abs(x[0] - x[n - 1]);
      const double seamBend =
          std::max(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]), std::abs(x[1] - 2 * x[0] + x[n - 1]));
      std::printf("seam %-24s ch %d: step %.5f (largest inside %.5f), bend %.5f (%.5f)\n",
                  e.name.c_str(), c, seamStep, step, seamBend, bend);
      EXPECT_LE(seamStep, step);
      EXPECT_LE(seamBend, bend);
      // Nor does its level jump: the last 50 ms against the first, as any two neighbours inside.
      const size_t block = 2205;
      double jump = 0.0;
      for (size_t b = 0; (b + 2) * block <= n; ++b) {
        jump =
            std::max(jump, std::abs(rmsDb(x, b * block, block) - rmsDb(x, (b + 1) * block, block)));
      }
      EXPECT_LE(std::abs(rmsDb(x, n - block, block) - rmsDb(x, 0, block)), jump);
    }
  }
}

TEST(BuiltInSamples, TampuraRisesToAPeakWithinTheFirstSecondThenDecays) {
  for (const char* name : {"Pancham-20040724-Sa", "Pancham-20040724-SaSoft"}) {
    SCOPED_TRACE(name);
    const AudioData& d = loaded(name);
    ASSERT_TRUE(d.loaded);
    const ToneAnalysis a(mid(d), kRate, 130.81);
    double peak = -1e9, peakAt = 0.0;
    for (double t = 0.1; t <= 1.5; t += 0.02) {
      if (a.levelDb(t) > peak) {
        peak = a.levelDb(t);
        peakAt = t;
      }
    }
    std::printf(
        "level %-24s: %.1f dB at 0.1 s, peak %.1f dB at %.2f s, %.1f at 3 s, %.1f at 6 s, "
        "%.1f at 12 s\n",
        name, a.levelDb(0.1), peak, peakAt, a.levelDb(3.0), a.levelDb(6.0), a.levelDb(12.0));
    EXPECT_GT(peakAt, 0.2);
    EXPECT_LE(peakAt, 1.0);
    EXPECT_LT(a.levelDb(0.1), peak - 6.0);
    EXPECT_LT(a.levelDb(3.0), peak - 15.0);
    EXPECT_LT(a.levelDb(6.0), a.levelDb(3.0) - 10.0);
    EXPECT_LT(a.levelDb(12.0), a.levelDb(6.0) - 10.0);
  }
}

TEST(BuiltInSamples, TampuraBuzzesEarlyAndFarMoreThanTheStringWithoutItsBridge) {
  const AudioData& d = loaded("Pancham-20040724-Sa");
  ASSERT_TRUE(d.loaded);
  const ToneAnalysis a(mid(d), kRate, 130.81);

  // The same string, plucked the same way, with nothing for it to buzz against.
  TampuraTone::Settings free = BuiltInSamples::tampura(false);
  free.bridge.reset();
  free.seconds = 3.0;
  StereoSample s = TampuraTone::render(free);
  normalisePeak(s, BuiltInSamples::kPeakDb);
  std::vector<float> freeMid(s.frames());
  for (size_t i = 0; i < s.frames(); ++i)
    freeMid[i] = static_cast<float>(0.5 * (s.left[i] + s.right[i]));
  const ToneAnalysis b(freeMid, kRate, 130.81);

  std::printf("%6s %12s %12s %9s %12s %12s\n", "t/s", "buzz/dB", "centroid/Hz", "partial",
              "free buzz", "free centr.");
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9, 1.1, 1.3, 1.5, 2.0, 2.5, 3.0, 4.0, 6.0}) {
    const double at = kRelease + t;
    std::printf("%6.1f %12.1f %12.0f %9d", t, a.buzzIndexDb(at), a.centroidHz(at),
                a.strongestUpperPartial(at));
    if (t <= 2.5) std::printf(" %12.1f %12.0f", b.buzzIndexDb(at), b.centroidHz(at));
    std::printf("\n");
  }
  auto buzz = [](const ToneAnalysis& x) {
    return [&x](double t) { return x.buzzIndexDb(kRelease + t); };
  };
  const double early = a.meanOver(0.5, 0.9, 0.05, buzz(a));
  const double late = a.meanOver(2.0, 3.0, 0.05, buzz(a));
  const double freeEarly = b.meanOver(0.5, 0.9, 0.05, buzz(b));
  EXPECT_GT(early, late + 6.0);
  EXPECT_GT(early, freeEarly + 10.0);
  EXPECT_GT(early, 5.0);
  // The buzz band: a high partial dominates early, and the dominant partial sinks later.
  auto partial = [&a](double t) { return a.strongestUpperPartial(kRelease + t); };
  EXPECT_GE(a.meanOver(0.4, 0.8, 0.05, partial), 14.0);
  EXPECT_LT(a.meanOver(2.0, 3.0, 0.05, partial), a.meanOver(0.4, 0.8, 0.05, partial) - 5.0);
}

TEST(BuiltInSamples, SoftPluckStartsQuieterAndStillBuzzes) {
  const AudioData& hard = loaded("Pancham-20040724-Sa");
  const AudioData& soft = loaded("Pancham-20040724-SaSoft");
  ASSERT_TRUE(hard.loaded && soft.loaded);
  // The first tens of milliseconds after the string is let go, against the loudest moment, in
  // 20 ms windows: the pluck's own click.
  auto onset = [](const AudioData& d) {
    const ToneAnalysis x(mid(d), kRate, 130.81, 0.020);
    double peak = -1e9;
    for (double t = 0.02; t <= 1.0; t += 0.01) peak = std::max(peak, x.levelDb(kRelease + t));
    return x.levelDb(kRelease + 0.02) - peak;
  };
  const ToneAnalysis s(mid(soft), kRate, 130.81);
  auto buzz = [&s](double t) { return s.buzzIndexDb(kRelease + t); };
  std::printf(
      "onset 10-30 ms below the peak: normal %.1f dB, soft %.1f dB; soft buzz %.1f dB at "
      "0.5-0.9 s, %.1f dB at 2-3 s\n",
      onset(hard), onset(soft), s.meanOver(0.5, 0.9, 0.05, buzz), s.meanOver(2.0, 3.0, 0.05, buzz));
  EXPECT_LT(onset(soft), onset(hard) - 6.0);
  EXPECT_GT(s.meanOver(0.5, 0.9, 0.05, buzz), s.meanOver(2.0, 3.0, 0.05, buzz) + 6.0);
}
