// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "samples/AudioData.h"
#include "resources/Bellows.h"
#include "resources/BodyFilter.h"
#include "resources/Decimator.h"
#include "resources/Enclosure.h"
#include "resources/FFT.h"
#include "resources/LoopGrid.h"
#include "resources/PeriodicNoise.h"
#include "resources/Random.h"
#include "samples/SPCMIReader.h"
#include "resources/SPCMIWriter.h"
#include "resources/SampleLevels.h"
#include "resources/SpectralPeak.h"
#include "tests/support/TempDir.h"

namespace {
// Checks the signal-processing parts against closed-form answers: direct sums, known tones,
// impulses and decibel limits. Each test builds its input, runs one component and compares the
// result with a value worked out in the test, so no reference recordings are needed. The periodic
// parts share a LoopGrid, whose frame count fixes which frequencies close exactly at the loop's
// end. The last two tests cover stereo samples, written to a file and read back, and scaled to a
// peak level.
constexpr double pi = std::numbers::pi;
}

// The transform works in place, so x stays untouched as the reference for both directions.
TEST(FFT, MatchesTheDirectTransformAndInvertsIt) {
  const size_t n = 64;
  Random random(7);
  FFT::Spectrum x(n);
  for (auto& v : x) v = {random.gaussian(), random.gaussian()};
  FFT::Spectrum y = x;
  const FFT fft(n);
  fft.forward(y);
  for (size_t k = 0; k < n; ++k) {
    std::complex<double> direct = 0.0;
    // This fixes the convention: a negative exponent and no 1/n factor in the forward direction.
    for (size_t i = 0; i < n; ++i) direct += x[i] * std::polar(1.0, -2.0 * pi * double(k * i) / n);
    EXPECT_LT(std::abs(y[k] - direct), 1e-12) << k;
  }
  // The result must equal x without rescaling, so the inverse carries the 1/n.
  fft.inverse(y);
  for (size_t i = 0; i < n; ++i) EXPECT_LT(std::abs(y[i] - x[i]), 1e-14);
  // 48 = 16 * 3 is not a power of two, and the constructor has to refuse it.
  EXPECT_THROW(FFT(48), std::invalid_argument);
}

TEST(SpectralPeak, FindsADecayingPartialToAHundredthOfACent) {
  const double rate = 44100.0;
  for (double f : {130.8128, 164.8138, 261.7}) {
    std::vector<double> x(4 * 44100);
    for (size_t n = 0; n < x.size(); ++n) {
      const double t = static_cast<double>(n) / rate;
      x[n] = std::exp(-0.6 * t) *
             (std::sin(2 * pi * f * t + 0.3) + 0.7 * std::sin(2 * pi * 2 * f * t));
    }
    // The search range of 10 % either side keeps the second partial at 2 f out of the result.
    const double found = spectralPeakHz(x, rate, 0.9 * f, 1.1 * f);
    EXPECT_NEAR(1200.0 * std::log2(found / f), 0.0, 0.01) << f;
  }
}

TEST(Decimator, PassesTheAudioBandAndStopsWhatWouldFoldIntoIt) {
  const Decimator d;
  // As fractions of the oversampled rate, 88.2 kHz.
  for (double hz : {0.0, 1000.0, 10000.0, 19000.0})
    EXPECT_NEAR(d.gainDb(hz / 88200.0), 0.0, 0.01) << hz;
  // After halving, a tone above 22050 Hz lands at 44100 - hz: 24500 Hz would be heard at 19600 Hz.
  // The range between 19 and 24.5 kHz is left to the filter's slope and not checked.
  for (double hz : {24500.0, 26000.0, 30000.0, 44100.0})
    EXPECT_LT(d.gainDb(hz / 88200.0), -100.0) << hz;
  // Halves the rate and keeps the timing: an impulse at input 2m appears at output m.
  std::vector<double> impulse(400, 0.0);
  impulse[200] = 1.0;
  const std::vector<double> out = Decimator().process(impulse);
  ASSERT_EQ(out.size(), 200u);
  // Input 200 must peak at output 100; a filter delay left uncompensated would move the peak
  // later.
  EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 100);
}

TEST(BodyFilter, AirResonanceNearSaPlateRangeLoudestAndASlowFallAboveFiveKilohertz) {
  for (const BodyFilter& body : {BodyFilter::leftMicrophone(44100.0),
                                 BodyFilter::rightMicrophone(44100.0)}) {
    double top = -1e9, topHz = 0.0;
    // Steps of 1 % sample the curve evenly in pitch, about 600 points from 50 Hz to 20 kHz.
    for (double hz = 50.0; hz < 20000.0; hz *= 1.01) {
      if (body.gainDb(hz) > top) {
        top = body.gainDb(hz);
        topHz = hz;
      }
    }
    EXPECT_GT(topHz, 1000.0);
    EXPECT_LT(topHz, 5000.0);
    // The gourd's air: a bump near Sa over the rising trend of the plate's radiation, well
    // under the plate's range but far from silent.
    EXPECT_GT(body.gainDb(128.0), 0.5 * (body.gainDb(80.0) + body.gainDb(200.0)) + 3.0);
    EXPECT_LT(body.gainDb(130.0) - top, -20.0);
    EXPECT_GT(body.gainDb(130.0) - top, -35.0);
    // The sizzle carries: 10 kHz within 12 dB of the best, and nothing drops off a cliff.
    EXPECT_GT(body.gainDb(10000.0) - top, -12.0);
    EXPECT_GT(body.gainDb(15000.0) - top, -20.0);
  }
  // The neck is duller than the body.
  const BodyFilter neck = BodyFilter::neck(44100.0), body = BodyFilter::leftMicrophone(44100.0);
  // Comparing the change from 2 to 8 kHz cancels each filter's overall gain, so only the tilt
  // counts.
  EXPECT_LT(neck.gainDb(8000.0) - neck.gainDb(2000.0), body.gainDb(8000.0) - body.gainDb(2000.0));
}

TEST(LoopGrid, PhasesAndBellowsReturnExactlyAfterOneLoop) {
  const LoopGrid grid;
  const Bellows bellows(grid, {{3, 0.6, 0.1}, {7, 0.3, 0.55}});
  // The last frame of the loop is included because its successor is where the wrap happens.
  for (const uint64_t n : std::vector<uint64_t>{0, 1, 12345, grid.frames - 1u}) {
    const uint64_t later = n + grid.frames;
    // Exact equality is intended: a rounding difference between passes would break the seamless
    // loop.
    EXPECT_EQ(grid.phase(1959, n), grid.phase(1959, later));
    EXPECT_EQ(bellows.pressure(n), bellows.pressure(later));
    EXPECT_EQ(bellows.drift(n), bellows.drift(later));
  }
  // The drift is the running integral of the pressure, in loops.
  const uint64_t n = 100000;
  // A central difference gives drift per frame; multiplying by the frame count turns it into drift
  // per loop, the unit in which it equals the pressure.
  const double slope = (bellows.drift(n + 1) - bellows.drift(n - 1)) / 2.0 * grid.frames;
  EXPECT_NEAR(slope, bellows.pressure(n), 1e-6);
  // Only whole cycles per loop are allowed, so a requested pitch may move by at most half the grid
  // spacing.
  EXPECT_NEAR(grid.frequencyOf(grid.cyclesFor(164.8138)), 164.8138, 0.5 * grid.spacingHz());
}

TEST(Enclosure, FiltersALoopCircularlySoItStillJoinsItsStart) {
  LoopGrid grid;
  grid.frames = 1u << 14;
  const Enclosure box({{1000.0, 3.0, 6.0}}, 3000.0, 80.0);
  // A grid-line tone comes out scaled and shifted by the response at its frequency, everywhere
  // in the loop: the filter wraps around instead of starting from rest.
  std::vector<double> tone(grid.frames);
  const uint32_t k = 372;
  for (uint32_t n = 0; n < grid.frames; ++n) tone[n] = grid.cosine(k, n);
  box.applyCircular(tone, grid.rate, 16000.0);
  const std::complex<double> h = box.response(grid.frequencyOf(k));
  // Frame 0 matters most: a filter starting from rest would still be settling there.
  for (uint32_t n : {0u, 1000u, grid.frames - 1}) {
    EXPECT_NEAR(tone[n], std::abs(h) * std::cos(2 * pi * grid.phase(k, n) + std::arg(h)), 1e-9);
  }
}

TEST(PeriodicNoise, HasUnitLevelNoMeanAndOnlyTheShapedBand) {
  LoopGrid grid;
  grid.frames = 1u << 14;
  Random random(3);
  const std::vector<double> noise =
      periodicNoise(grid, random, [](double hz) { return hz > 500.0 && hz < 2000.0 ? 1.0 : 0.0; });
  double mean = 0.0, power = 0.0;
  for (double v : noise) {
    mean += v;
    power += v * v;
  }
  EXPECT_NEAR(mean / grid.frames, 0.0, 1e-12);
  EXPECT_NEAR(power / grid.frames, 1.0, 1e-9);
  FFT::Spectrum s(noise.begin(), noise.end());
  FFT(grid.frames).forward(s);
  double outside = 0.0;
  // Bin 0 is covered by the mean check, and the upper half mirrors the lower one for a real
  // signal.
  for (uint32_t k = 1; k < grid.frames / 2; ++k) {
    const double hz = grid.frequencyOf(k);
    if (hz < 490.0 || hz > 2010.0) outside += std::norm(s[k]);
  }
  // By Parseval's theorem the squared bins sum to power * frames, so this bounds the leak relative
  // to the total.
  EXPECT_LT(outside, 1e-18 * power * grid.frames);
}

TEST(SampleWriting, SpcmiFileReadsBackThroughTheProgramsReader) {
  fixtures::TempDir dir;
  StereoSample s;
  s.rate = 44100.0;
  // Thirds have no exact binary form, so the comparison below is made after rounding to float.
  s.left = {0.0, 0.5, -0.891, 1e-3, -1.0 / 3.0};
  s.right = {0.25, -0.25, 0.125, -1e-6, 2.0 / 3.0};
  const std::string path = (dir.path / "Probe.spcmi").string();
  ASSERT_TRUE(writeSPCMI(path, "Probe", s));
  AudioData data;
  SPCMIReader reader(path);
  ASSERT_TRUE(reader.read(data));
  EXPECT_EQ(data.channels, 2);
  EXPECT_EQ(data.frames, 5);
  EXPECT_EQ(data.sampleRate, 44100.0f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(data.left[i], static_cast<float>(s.left[i]));
    EXPECT_EQ(data.right[i], static_cast<float>(s.right[i]));
  }
  EXPECT_FALSE(writeSPCMI(path, "a name with spaces", s));
  EXPECT_FALSE(writeSPCMI(path, std::string(31, 'x'), s));
  // The parent directory does not exist, so the failure to open the file must be reported.
  EXPECT_FALSE(writeSPCMI((dir.path / "missing" / "x.spcmi").string(), "x", s));
}

TEST(SampleWriting, NormalisingSetsThePeakAndClearsWhatWouldBeDenormal) {
  StereoSample s;
  s.left = {0.1, -0.4, 1e-45};
  s.right = {0.2, 0.3, -1e-41};
  // One gain serves both channels: the largest magnitude, 0.4 on the left, becomes the peak, so
  // 0.3 on the right becomes 0.75 of it.
  normalisePeak(s, -1.1);
  const double peak = std::pow(10.0, -1.1 / 20.0);
  EXPECT_DOUBLE_EQ(s.left[1], -peak);
  EXPECT_DOUBLE_EQ(s.right[1], 0.75 * peak);
  // The gain is about 2.2, so both tiny values stay below 1.2e-38, the smallest normal float,
  // although they are normal as doubles.
  EXPECT_EQ(s.left[2], 0.0);
  EXPECT_EQ(s.right[2], 0.0);
}
