// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/resources/BuiltInSampleFiles.h"
#include "resources/BuiltInSamples.h"
#include "resources/SampleLevels.h"
#include "resources/SpectralPeak.h"
#include "tests/resources/ToneAnalysis.h"

namespace {

constexpr double kRate = 44100.0;
constexpr double kRelease = 0.010;  // where in a tampura file the string is let go
constexpr double kSa = 130.81;
constexpr const char* kTampuras[] = {"Pancham-20040724-Sa", "Pancham-20040724-SaSoft"};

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
    // A pluck is normalised by its peak; reeds sit lower, set by their level.
    EXPECT_LE(20.0 * std::log10(peak), -1.0);
    EXPECT_GE(20.0 * std::log10(peak), e.loops ? -6.0 : -3.0);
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
      if (e.loops) continue;
      // Once the attack is over (the bloom peaks by 0.8 s) the pitch holds: one-second pieces
      // up to 9 s.
      double low = 1e9, high = -1e9;
      for (double t = 1.0; t <= 8.0; t += 1.0) {
        const double at =
            cents(spectralPeakHz(slice(x, kRelease + t, kRelease + t + 1.0), kRate,
                                 0.97 * e.pitchHz, 1.03 * e.pitchHz),
                  e.pitchHz);
        low = std::min(low, at);
        high = std::max(high, at);
      }
      std::printf("pitch %-24s ch %d: drift 1-9 s %+.2f ... %+.2f cents\n", e.name.c_str(), c,
                  low, high);
      EXPECT_LE(high - low, 2.0) << "channel " << c;
    }
  }
}

TEST(BuiltInSamples, EveryZoneOfAReedSetSoundsTheNamedNoteAtItsOwnRate) {
  // Played at the rate it declares, each zone sounds the set's note, so a voice plays any zone
  // at its own ratio; its own pitch lies a whole number of semitones from the note.
  for (const builtin::Expected& e : builtin::expected()) {
    if (!e.loops) continue;
    int zones = 0;
    for (int z = 1; const AudioData* d = builtin::load(e.name + "~" + std::to_string(z)); ++z) {
      SCOPED_TRACE(e.name + "~" + std::to_string(z));
      const std::vector<float> x = builtin::channel(*d, 0);
      const double hz = spectralPeakHz(slice(x, 0.0, d->frames / kRate), d->sampleRate,
                                       0.97 * e.pitchHz, 1.03 * e.pitchHz);
      const double semitones = 12.0 * std::log2(kRate / d->sampleRate);
      EXPECT_NEAR(cents(hz, e.pitchHz), 0.0, 1.0);
      EXPECT_NEAR(semitones, std::round(semitones), 0.15);
      EXPECT_EQ(d->frames, builtin::load(e.name)->frames);
      ++zones;
    }
    std::printf("zones %-24s: %d besides the named one\n", e.name.c_str(), zones);
    EXPECT_EQ(zones, 6);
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
      // Nor does its level jump: the last 50 ms against the first, as any two neighbours inside
      // (taken at every seventh of a block, so the seam is not the only pair at its offset).
      const size_t block = 2205;
      double jump = 0.0;
      for (size_t b = 0; b + 2 * block <= n; b += block / 7) {
        jump = std::max(jump, std::abs(rmsDb(x, b, block) - rmsDb(x, b + block, block)));
      }
      EXPECT_LE(std::abs(rmsDb(x, n - block, block) - rmsDb(x, 0, block)), jump);
    }
  }
}

TEST(BuiltInSamples, ReedsAreBrightWithABoxFormantAndBreathUnderTheHarmonics) {
  for (const builtin::Expected& e : builtin::expected()) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    const AudioData& d = loaded(e.name);
    ASSERT_TRUE(d.loaded);
    for (int c = 0; c < 2; ++c) {
      const ToneAnalysis a(builtin::channel(d, c), kRate, e.pitchHz);
      const std::vector<double> s = a.meanSpectrum(0.1, d.frames / kRate - 0.1);
      const double centroid = a.centroidHz(s) / e.pitchHz;
      // The box's formant: the envelope of the partials (in dB, three partials smoothed) has a
      // peak between 600 Hz and 4 kHz standing clear of the envelope on both sides.
      const int top = static_cast<int>(12000.0 / e.pitchHz);
      std::vector<double> partialDb(static_cast<size_t>(top + 2), -300.0), envelope(partialDb);
      for (int h = 1; h <= top + 1; ++h)
        partialDb[static_cast<size_t>(h)] = 10.0 * std::log10(a.partialPower(s, h) + 1e-30);
      for (int h = 2; h <= top; ++h) {
        envelope[static_cast<size_t>(h)] =
            (partialDb[h - 1] + partialDb[h] + partialDb[h + 1]) / 3.0;
      }
      int formant = static_cast<int>(std::ceil(600.0 / e.pitchHz));
      for (int h = formant; h * e.pitchHz <= 4000.0; ++h) {
        if (envelope[h] > envelope[formant]) formant = h;
      }
      double below = envelope[formant], above = envelope[formant];
      for (int h = std::max(2, formant / 2); h < formant; ++h) below = std::min(below, envelope[h]);
      for (int h = formant + 1; h <= std::min(top, 2 * formant); ++h)
        above = std::min(above, envelope[h]);
      const double standsOut = envelope[formant] - std::max(below, above);
      // Each partial from 3 to 12 kHz against the breath between it and the next; and all of
      // them by energy, within a quarter of the fundamental of each against the rest (in windows
      // long enough that the window's own spread stays inside that quarter).
      std::vector<double> overNoise;
      const double bin = a.binHz();
      const ToneAnalysis fine(builtin::channel(d, c), kRate, e.pitchHz, 0.743);
      const std::vector<double> sf = fine.meanSpectrum(0.4, d.frames / kRate - 0.4);
      double inLines = 0.0, between = 0.0;
      for (size_t k = 0; k < sf.size(); ++k) {
        const double hz = static_cast<double>(k) * fine.binHz();
        if (hz < 3000.0 || hz > 12000.0) continue;
        const double off = std::abs(hz / e.pitchHz - std::round(hz / e.pitchHz));
        (off <= 0.25 ? inLines : between) += sf[k];
      }
      const double energyOverNoise = 10.0 * std::log10(inLines / between);
      for (int h = 1; h <= top; ++h) {
        const double hz = h * e.pitchHz;
        if (hz < 3000.0 || hz > 12000.0) continue;
        double line = 0.0;
        std::vector<double> gap;
        for (size_t k = 0; k < s.size(); ++k) {
          const double f = static_cast<double>(k) * bin / e.pitchHz - h;
          if (std::abs(f) <= 0.25) line = std::max(line, s[k]);
          if (f >= 0.3 && f <= 0.7) gap.push_back(s[k]);
        }
        std::nth_element(gap.begin(), gap.begin() + static_cast<long>(gap.size() / 2), gap.end());
        overNoise.push_back(10.0 * std::log10(line / gap[gap.size() / 2]));
      }
      std::sort(overNoise.begin(), overNoise.end());
      const double medianOverNoise = overNoise[overNoise.size() / 2];
      std::printf(
          "reeds %-24s ch %d: centroid %.1f f0, formant at partial %d (%.0f Hz) %.1f dB clear, "
          "partials 3-12 kHz %.1f dB over the breath (lowest %.1f), by energy %.1f dB\n",
          e.name.c_str(), c, centroid, formant, formant * e.pitchHz, standsOut, medianOverNoise,
          overNoise.front(), energyOverNoise);
      EXPECT_GE(centroid, 5.0);
      EXPECT_GE(standsOut, 3.0);
      EXPECT_GE(medianOverNoise, 30.0);
      EXPECT_GE(energyOverNoise, 30.0);
    }
  }
}

TEST(BuiltInSamples, TampuraStereoImageSurvivesMono) {
  for (const char* name : kTampuras) {
    SCOPED_TRACE(name);
    const AudioData& d = loaded(name);
    ASSERT_TRUE(d.loaded);
    const std::vector<float> l = builtin::channel(d, 0), r = builtin::channel(d, 1), m = mid(d);
    // The two channels hear the same string (mono keeps its low partials) ...
    const double correlation =
        bandCorrelation(l, r, kRate, kRelease + 0.2, kRelease + 4.0, 50.0, 500.0);
    // ... and no partial of the note cancels in mono: each in (L + R) / 2 against the mean of
    // its power in the two channels.
    const double from = kRelease + 0.2, to = kRelease + 4.0;
    const ToneAnalysis al(l, kRate, kSa), ar(r, kRate, kSa), am(m, kRate, kSa);
    const std::vector<double> sl = al.meanSpectrum(from, to), sr = ar.meanSpectrum(from, to),
                              sm = am.meanSpectrum(from, to);
    // ... while above 2 kHz the two microphones hear the body differently (the image's width).
    const double upper =
        bandCorrelation(l, r, kRate, kRelease + 0.2, kRelease + 4.0, 2000.0, 10000.0);
    std::printf(
        "mono %-24s: L/R correlation 50-500 Hz %.2f, 2-10 kHz %.2f; partials 1-10 in mono, dB:",
        name, correlation, upper);
    for (int h = 1; h <= 10; ++h) {
      const double bothChannels = 0.5 * (al.partialPower(sl, h) + ar.partialPower(sr, h));
      const double loss = 10.0 * std::log10(am.partialPower(sm, h) / bothChannels);
      std::printf(" %+.1f", loss);
      EXPECT_NEAR(loss, 0.0, 2.0) << "partial " << h;
    }
    std::printf("\n");
    EXPECT_GE(correlation, 0.6);
  }
}

TEST(BuiltInSamples, TampuraBodyKeepsTheFundamentalAndTheSizzle) {
  for (const char* name : kTampuras) {
    SCOPED_TRACE(name);
    const AudioData& d = loaded(name);
    ASSERT_TRUE(d.loaded);
    for (int c = 0; c < 2; ++c) {
      const ToneAnalysis a(builtin::channel(d, c), kRate, kSa);
      const std::vector<double> s = a.meanSpectrum(kRelease + 0.3, kRelease + 1.0);
      double strongest = 0.0;
      int strongestAt = 1;
      for (int h = 1; h <= 60; ++h) {
        if (a.partialPower(s, h) > strongest) {
          strongest = a.partialPower(s, h);
          strongestAt = h;
        }
      }
      const double fundamentalBelow = 10.0 * std::log10(strongest / a.partialPower(s, 1));
      const double sizzleBelow =
          10.0 * std::log10(a.bandPower(s, 1000.0, 5000.0) / a.bandPower(s, 5000.0, 10000.0));
      std::printf(
          "body %-24s ch %d, 0.3-1 s: fundamental %.1f dB under partial %d; 5-10 kHz %.1f dB "
          "under 1-5 kHz\n",
          name, c, fundamentalBelow, strongestAt, sizzleBelow);
      EXPECT_GE(fundamentalBelow, 15.0);
      EXPECT_LE(fundamentalBelow, 25.0);
      EXPECT_LE(sizzleBelow, 20.0);
    }
  }
}

TEST(BuiltInSamples, TampuraRisesToAPeakWithinTheFirstSecondThenDecays) {
  for (const char* name : kTampuras) {
    SCOPED_TRACE(name);
    const AudioData& d = loaded(name);
    ASSERT_TRUE(d.loaded);
    const ToneAnalysis a(mid(d), kRate, kSa);
    double peak = -1e9, peakAt = 0.0;
    for (double t = 0.1; t <= 1.5; t += 0.02) {
      if (a.levelDb(t) > peak) {
        peak = a.levelDb(t);
        peakAt = t;
      }
    }
    const double decay = peak - a.levelDb(peakAt + 1.0);
    std::printf(
        "level %-24s: %.1f dB at 0.1 s, peak %.1f dB at %.2f s, %.1f dB/s in the second after, "
        "%.1f at 3 s, %.1f at 6 s, %.1f at 12 s\n",
        name, a.levelDb(0.1), peak, peakAt, decay, a.levelDb(3.0), a.levelDb(6.0),
        a.levelDb(12.0));
    EXPECT_LE(decay, 12.0);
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
  const ToneAnalysis a(mid(d), kRate, kSa);

  // The same string, plucked the same way, with nothing for it to buzz against.
  TampuraTone::Settings free = BuiltInSamples::tampura(false);
  free.bridge.reset();
  free.seconds = 3.0;
  StereoSample s = TampuraTone::render(free);
  normalisePeak(s, BuiltInSamples::kPeakDb);
  std::vector<float> freeMid(s.frames());
  for (size_t i = 0; i < s.frames(); ++i)
    freeMid[i] = static_cast<float>(0.5 * (s.left[i] + s.right[i]));
  const ToneAnalysis b(freeMid, kRate, kSa);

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
  EXPECT_GT(early, late + 6.0) << "the buzz does not bloom early";
  EXPECT_GT(early, freeEarly + 10.0);
  EXPECT_GT(early, 5.0);
  // The buzz band: a high partial dominates early, and the dominant partial sweeps down later
  // (bursts may carry it back up for a while).
  auto partial = [&a](double t) { return a.strongestUpperPartial(kRelease + t); };
  int lowest = 100;
  for (double t = 1.0; t <= 3.0 + 1e-9; t += 0.05) lowest = std::min(lowest, partial(t));
  EXPECT_GE(a.meanOver(0.4, 0.8, 0.05, partial), 14.0);
  EXPECT_LT(lowest, a.meanOver(0.4, 0.8, 0.05, partial) - 5.0);
}

TEST(BuiltInSamples, TampuraBuzzLastsAndComesBackInBursts) {
  for (const char* name : kTampuras) {
    SCOPED_TRACE(name);
    const AudioData& d = loaded(name);
    ASSERT_TRUE(d.loaded);
    const ToneAnalysis a(mid(d), kRate, kSa);
    auto buzz = [&a](double t) { return a.buzzIndexDb(kRelease + t); };
    const double early = a.meanOver(0.5, 0.9, 0.05, buzz);
    // The last moment the buzz stands 3 dB over the lower partials, and after 2 s the largest
    // rise from the quietest moment before it (a burst that comes back).
    double lastAbove = 0.0, lowest = 1e9, burst = 0.0;
    for (double t = 0.1; t <= 6.0 + 1e-9; t += 0.05) {
      const double b = buzz(t);
      if (b > 3.0) lastAbove = t;
      if (t < 2.0 || t > 5.0) continue;
      lowest = std::min(lowest, b);
      burst = std::max(burst, b - lowest);
    }
    std::printf(
        "buzz %-24s: %.1f dB at 0.5-0.9 s, above +3 dB until %.2f s, a burst of %.1f dB after "
        "2 s\n",
        name, early, lastAbove, burst);
    EXPECT_GE(early, 13.0);
    EXPECT_LE(early, 15.0);
    EXPECT_GE(lastAbove, 3.0);
    EXPECT_GE(burst, 3.0);
  }
}

TEST(BuiltInSamples, SoftPluckStartsQuieterAndStillBuzzes) {
  const AudioData& hard = loaded("Pancham-20040724-Sa");
  const AudioData& soft = loaded("Pancham-20040724-SaSoft");
  ASSERT_TRUE(hard.loaded && soft.loaded);
  // The first tens of milliseconds after the string is let go, against the loudest moment, in
  // 20 ms windows, above 1 kHz: the pluck's own click (the body's air resonance rings after
  // either pluck alike).
  auto onset = [](const AudioData& d) {
    const ToneAnalysis x(mid(d), kRate, kSa, 0.020);
    auto clickDb = [&x](double t) {
      return 10.0 * std::log10(x.bandPower(x.meanSpectrum(t, t), 1000.0, 20000.0) + 1e-30);
    };
    double peak = -1e9;
    for (double t = 0.02; t <= 1.0; t += 0.01) peak = std::max(peak, clickDb(kRelease + t));
    return clickDb(kRelease + 0.02) - peak;
  };
  const ToneAnalysis s(mid(soft), kRate, kSa);
  auto buzz = [&s](double t) { return s.buzzIndexDb(kRelease + t); };
  std::printf(
      "onset 10-30 ms below the peak: normal %.1f dB, soft %.1f dB; soft buzz %.1f dB at "
      "0.5-0.9 s, %.1f dB at 2-3 s\n",
      onset(hard), onset(soft), s.meanOver(0.5, 0.9, 0.05, buzz), s.meanOver(2.0, 3.0, 0.05, buzz));
  EXPECT_LE(onset(soft), onset(hard));
  EXPECT_GT(s.meanOver(0.5, 0.9, 0.05, buzz), s.meanOver(2.0, 3.0, 0.05, buzz) + 6.0);
}
