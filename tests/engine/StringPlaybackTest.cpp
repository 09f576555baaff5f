// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "samples/AudioData.h"
#include "engine/FusedDivision.h"
#include "engine/InterpolatedPath.h"
#include "engine/Interpolators.h"
#include "engine/StringPlayback.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr float kUntouched = 123.0f;  // prefilled into output buffers to see what was written

// A sample whose frames all differ, so that a wrong tap shows in the output.
AudioData makeSample(int32_t channels, int32_t frames, float rate = kRate) {
  AudioData d;
  d.sampleRate = rate;
  EXPECT_TRUE(d.allocate(channels, frames));
  for (int32_t c = 0; c < channels; ++c)
    for (int32_t k = 0; k < frames; ++k)
      d.data[c * d.channelStride + k] =
          0.9f * std::sin(0.37f * static_cast<float>(k) + 0.5f + 1.7f * static_cast<float>(c));
  d.loaded = true;
  return d;
}

const float* channel(const AudioData& d, int32_t c) { return d.data.get() + c * d.channelStride; }

void attach(StringPlayback& v, const AudioData& d, float outputRate = kRate) {
  v.sample.publish(&d);
  v.outputRate.set(outputRate);
  v.setBegin(0);
  v.setEnd(d.frames);
  v.position.set(0.0);
  v.playing.set(1);
}

// For a sample recorded at the output rate, the ratio is the step (up to the rounding of the
// step's formula, which stepFor repeats).
void setStep(StringPlayback& v, double step) { v.ratio.set(step); }
double stepFor(double ratio) {
  return static_cast<double>(kRate) * ratio / static_cast<double>(kRate);
}

void loop(StringPlayback& v, int32_t passes) {
  v.loopEnabled.set(true);
  v.loopCount.set(passes);
}

struct Block {
  int result = 0;
  std::vector<float> left, right;
};

Block render(StringPlayback& v, uint16_t frames, bool stereoOut = false) {
  Block b;
  b.left.assign(frames, kUntouched);
  b.right.assign(frames, kUntouched);
  b.result = v.renderBlock(stereoOut, b.left.data(), b.right.data(), frames);
  return b;
}

bool untouched(const std::vector<float>& buffer) {
  for (float s : buffer)
    if (s != kUntouched) return false;
  return true;
}

bool sameBits(const float* a, const float* b, size_t n) {
  return std::memcmp(a, b, n * sizeof(float)) == 0;
}

// The per-frame algorithm written out plainly, with the interpolators as literal sums and
// products, for regions of at least six frames. The kernel must agree with it bit for bit.
struct ReferenceVoice {
  const AudioData* sample;
  int32_t begin, end;
  double position, step;
  InterpolationQuality quality;
  bool looping;
  int32_t loopCount;
  bool playing = true;

  float tap(int32_t c, int32_t j) const {
    const float* x = channel(*sample, c);
    return j < end ? x[j] : x[begin + (j - end)];
  }

  float interpolate(int32_t c, double p) const {
    const auto i = static_cast<int32_t>(p);
    if (quality == InterpolationQuality::Medium) {
      const float f = static_cast<float>(p) - static_cast<float>(i);
      return tap(c, i + 1) + (f - 1) * (tap(c, i + 1) - tap(c, i));
    }
    if (quality == InterpolationQuality::Correct) {
      const double y0 = tap(c, i), y1 = tap(c, i + 1), y2 = tap(c, i + 2), y3 = tap(c, i + 3);
      const double t = p + 1 - i;
      const double c3 = 0.5 * (y1 - y2) + (y3 - y0) / 6;
      const double c2 = y0 - 2.5 * y1 + 2 * y2 - 0.5 * y3;
      const double c1 = y1 - y0 - c3 - c2;
      return static_cast<float>(y0 + t * (c1 + t * (c2 + t * c3)));
    }
    const double t = p + 2 - i;
    double sum = 0.0;
    for (int k = 0; k < 6; ++k) {
      double weight = 1.0;
      for (int j = 0; j < 6; ++j)
        if (j != k) weight *= (t - j) / (k - j);
      const double term = static_cast<double>(tap(c, i + k)) * weight;
      sum = k == 0 ? term : sum + term;
    }
    return static_cast<float>(sum);
  }

  void render(int channels, float* out0, float* out1, uint32_t frames) {
    for (uint32_t k = 0; k < frames; ++k) {
      const double p = position;
      double next = p + step;
      if (next >= end) {
        if (looping && loopCount >= 2) {
          next = next + begin - end;
          --loopCount;
        } else {
          for (; k < frames; ++k) {
            out0[k] = 0.0f;
            if (channels == 2) out1[k] = 0.0f;
          }
          position = begin;
          playing = false;
          return;
        }
      }
      position = next;
      out0[k] = interpolate(0, p);
      if (channels == 2) out1[k] = interpolate(1, p);
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Nothing to render

TEST(StringPlaybackReject, WritesNothingAndReturnsZero) {
  struct Samples {
    AudioData good = makeSample(1, 64);
    AudioData unloaded = makeSample(1, 64);
    AudioData empty;     // loaded but holding no frames
    AudioData noPlanes;  // claims frames but has no data
  } s;
  s.unloaded.loaded = false;
  s.empty.sampleRate = s.noPlanes.sampleRate = kRate;
  s.empty.loaded = s.noPlanes.loaded = true;
  s.noPlanes.channels = 1;
  s.noPlanes.frames = s.noPlanes.channelStride = 64;

  struct Case {
    const char* name;
    void (*arrange)(StringPlayback&, const Samples&);
  };
  const Case cases[] = {
      {"no sample", [](StringPlayback& v, const Samples&) { v.sample.publish(nullptr); }},
      {"not loaded",
       [](StringPlayback& v, const Samples& all) { v.sample.publish(&all.unloaded); }},
      {"not playing", [](StringPlayback& v, const Samples&) { v.playing.set(0); }},
      {"empty region", [](StringPlayback& v, const Samples&) { v.setEnd(0); }},
      {"begin at end", [](StringPlayback& v, const Samples&) { v.setBegin(64); }},
      {"no frames", [](StringPlayback& v, const Samples& all) { v.sample.publish(&all.empty); }},
      {"no planes", [](StringPlayback& v, const Samples& all) { v.sample.publish(&all.noPlanes); }},
      {"output rate 0", [](StringPlayback& v, const Samples&) { v.outputRate.set(0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (InterpolationQuality q : {InterpolationQuality::Medium, InterpolationQuality::High}) {
      StringPlayback v;
      attach(v, s.good);
      v.quality.set(q);
      setStep(v, q == InterpolationQuality::Medium ? 1.0 : 0.75);
      c.arrange(v, s);
      const Block b = render(v, 32, true);
      EXPECT_EQ(b.result, 0);
      EXPECT_TRUE(untouched(b.left));
      EXPECT_TRUE(untouched(b.right));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Step and copy path

TEST(StringPlaybackStep, IsRecomputedFromRatesAndRatioAtEveryCall) {
  AudioData d = makeSample(1, 1000, 44100.0f);
  StringPlayback v;
  attach(v, d, 48000.0f);
  v.ratio.set(1.25);
  render(v, 16);
  EXPECT_EQ(v.step.get(), 44100.0 * 1.25 / 48000.0);
  v.ratio.set(0.5);
  v.outputRate.set(96000.0f);
  render(v, 16);
  EXPECT_EQ(v.step.get(), 44100.0 * 0.5 / 96000.0);
}

TEST(StringPlaybackCopy, StepOfOneCopiesBitForBitAtAnyQuality) {
  const AudioData d = makeSample(2, 1000);
  for (InterpolationQuality q :
       {InterpolationQuality::Medium, InterpolationQuality::Correct, InterpolationQuality::High}) {
    StringPlayback v;
    attach(v, d);
    v.quality.set(q);
    v.position.set(100.75);  // the fraction is dropped on this path
    const Block b = render(v, 256, true);
    EXPECT_EQ(b.result, 2);
    EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0) + 100, 256));
    EXPECT_TRUE(sameBits(b.right.data(), channel(d, 1) + 100, 256));
    EXPECT_EQ(v.position.get(), 356.0);
    EXPECT_EQ(v.playing.get(), 1);
  }
}

TEST(StringPlaybackCopy, AnyOtherStepInterpolatesEvenAtMedium) {
  const AudioData d = makeSample(1, 1000);
  StringPlayback v;
  attach(v, d);
  v.quality.set(InterpolationQuality::Medium);
  v.position.set(10.0);
  setStep(v, 1.0001);
  const Block b = render(v, 64);
  EXPECT_EQ(b.result, 1);
  // The fraction grows by 0.0001 per frame, which moves the output away from the stored frame.
  EXPECT_NE(b.left[63], channel(d, 0)[73]);
  EXPECT_NEAR(b.left[63], channel(d, 0)[73], 1e-2);
  EXPECT_GT(v.position.get(), 74.0);
}

// ---------------------------------------------------------------------------------------------
// Interpolators

// An impulse sample: an output at t then reads the weight of the tap that sits on the impulse.
class StringPlaybackWeights : public ::testing::Test {
protected:
  static constexpr int32_t kImpulse = 20;
  AudioData d = [] {
    AudioData s;
    s.sampleRate = kRate;
    EXPECT_TRUE(s.allocate(1, 64));
    s.data[kImpulse] = 1.0f;
    s.loaded = true;
    return s;
  }();

  // The position at which tap `tapIndex` sits on the impulse, at fraction f.
  static double at(int32_t tapIndex, double f) { return (kImpulse - tapIndex) + f; }

  // The output at p: the weight of the tap on the impulse.
  float weight(InterpolationQuality q, double p) {
    StringPlayback v;
    attach(v, d);
    v.quality.set(q);
    setStep(v, 0.5);
    v.position.set(p);
    return render(v, 1).left[0];
  }
};

TEST_F(StringPlaybackWeights, LinearBlendsTheTwoFramesAroundThePosition) {
  EXPECT_EQ(weight(InterpolationQuality::Medium, at(0, 0.25)), 0.75f);
  EXPECT_EQ(weight(InterpolationQuality::Medium, at(1, 0.25)), 0.25f);
}

TEST_F(StringPlaybackWeights, CubicIsTheLagrangeCubicAtOnePlusTheFraction) {
  const float expected[4] = {-1.0f / 16, 9.0f / 16, 9.0f / 16, -1.0f / 16};  // at t = 1.5
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(weight(InterpolationQuality::Correct, at(k, 0.5)), expected[k]) << k;
}

TEST_F(StringPlaybackWeights, QuinticWeightsAtTwoAndAHalf) {
  const double exact[6] = {3.0 / 256,   -25.0 / 256, 150.0 / 256,
                           150.0 / 256, -25.0 / 256, 3.0 / 256};
  for (int k = 0; k < 6; ++k) {
    double product = 1.0;  // the Lagrange weight as the product of its quotients
    for (int j = 0; j < 6; ++j)
      if (j != k) product *= (2.5 - j) / (k - j);
    const float w = weight(InterpolationQuality::High, at(k, 0.5));
    EXPECT_EQ(w, static_cast<float>(product)) << k;
    EXPECT_NEAR(w, exact[k], 1e-7) << k;
  }
}

TEST_F(StringPlaybackWeights, QuinticMatchesTheLagrangeProductsBitForBit) {
  // Fractions whose quotients by 3 and 5 round, across the whole range of t.
  for (double f : {0.0, 1e-12, 0.1, 1.0 / 3, 0.41421356237, 0.7, 0.999999999}) {
    for (int k = 0; k < 6; ++k) {
      const double p = at(k, f);
      const double t = p + 2 - (kImpulse - k);
      double product = 1.0;
      for (int j = 0; j < 6; ++j)
        if (j != k) product *= (t - j) / (k - j);
      EXPECT_EQ(weight(InterpolationQuality::High, p), static_cast<float>(product))
          << f << " " << k;
    }
  }
}

TEST(StringPlaybackWeightsExact, QuinticWeightsAreTheLagrangeProductsInDoublePrecision) {
  // The float output hides most rounding differences of the weights; compare them directly.
  uint64_t state = 12345;
  for (int n = 0; n < 20000; ++n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double f = static_cast<double>(state >> 11) * 0x1p-53;  // [0, 1), all 53 bits used
    const double t = 2.0 + f;
    const QuinticWeights w = quinticWeights(t);
    for (int k = 0; k < 6; ++k) {
      double product = 1.0;
      for (int j = 0; j < 6; ++j)
        if (j != k) product *= (t - j) / (k - j);
      ASSERT_EQ(w.w[k], product) << "t " << t << " k " << k;
    }
  }
}

// The fused division on its own, with a scalar fused multiply-add (correctly rounded on every
// processor), against true division: the kernels' dividends t - j and doubles of any sign and a
// wide range of exponents, for every divisor the interpolators use.
TEST(StringPlaybackWeightsExact, FusedDivisionIsCorrectlyRounded) {
  struct ScalarLanes {
    static double broadcast(double x) { return x; }
    static double fma(double a, double b, double c) { return std::fma(a, b, c); }
  };
  using Fused = FusedDivisionOf<ScalarLanes>;
  uint64_t state = 987654321;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state;
  };
  const auto check = [](double a) {
    double q[8];
    Fused::divide<3>(a, q[0]);
    Fused::divide<6>(a, q[1]);
    Fused::divide<12>(a, q[2]);
    Fused::divide<24>(a, q[3]);
    Fused::divide<-12>(a, q[4]);
    Fused::divide<-24>(a, q[5]);
    Fused::divide<-5>(a, q[6]);
    Fused::divide<40>(a, q[7]);
    const double exact[8] = {a / 3, a / 6, a / 12, a / 24, a / -12, a / -24, a / -5, a / 40};
    for (int d = 0; d < 8; ++d)
      if (std::memcmp(&q[d], &exact[d], sizeof(double)) != 0) return false;  // zero signs too
    return true;
  };
  for (double a : {0.0, -0.0, 1.0, -3.0, 5.0, 3.0 * 0x1p-40, 0x1p-51, 2.0 - 0x1p-51})
    ASSERT_TRUE(check(a)) << a;
  for (int n = 0; n < 200000; ++n) {
    const double t = 2.0 + static_cast<double>(next() >> 11) * 0x1p-53;
    ASSERT_TRUE(check(t - n % 6)) << t - n % 6;
    const double wide = std::ldexp(static_cast<double>(next() >> 11) * 0x1p-53 + 0.5,
                                   static_cast<int>(next() % 400) - 200);
    ASSERT_TRUE(check(next() & 1 ? wide : -wide)) << wide;
  }
  // The weights with it are the weights with true division.
  for (int n = 0; n < 20000; ++n) {
    const double t = 2.0 + static_cast<double>(next() >> 11) * 0x1p-53;
    const QuinticWeights fused = quinticWeights<double, Fused>(t);
    const QuinticWeights exact = quinticWeights(t);
    for (int k = 0; k < 6; ++k) ASSERT_EQ(fused.w[k], exact.w[k]) << t << " " << k;
  }
}

TEST(StringPlaybackTaps, PastTheEndReadTheRegionsFirstFrames) {
  // Region [10, 30) of a 40-frame sample; frames outside the region must never be read.
  AudioData d;
  d.sampleRate = kRate;
  ASSERT_TRUE(d.allocate(1, 40));
  d.loaded = true;
  for (int32_t k = 0; k < 40; ++k) d.data[k] = (k < 10 || k >= 30) ? 7.0f : 0.0f;
  StringPlayback v;
  attach(v, d);
  v.setBegin(10);
  v.setEnd(30);
  v.quality.set(InterpolationQuality::High);
  setStep(v, 0.5);

  // At end-3 the taps are x[27], x[28], x[29], x[begin], x[begin+1], x[begin+2]: an impulse at
  // begin + m shows the weight of tap 3 + m.
  const float w[3] = {150.0f / 256, -25.0f / 256, 3.0f / 256};
  for (int32_t m = 0; m < 3; ++m) {
    d.data[10 + m] = 1.0f;
    v.position.set(27.5);
    const Block b = render(v, 1);
    EXPECT_NEAR(b.left[0], w[m], 1e-7) << m;
    d.data[10 + m] = 0.0f;
  }
}

// The kernel against the plain per-frame algorithm, across qualities, layouts, steps, regions,
// loops and stops.
TEST(StringPlaybackInterpolation, MatchesThePlainAlgorithmBitForBit) {
  struct Case {
    InterpolationQuality quality;
    int32_t channels;
    float sampleRate;
    double ratio;
    int32_t begin, end;
    double start;
    bool looping;
    int32_t loopCount;
  };
  using Q = InterpolationQuality;
  const Case cases[] = {
      {Q::High, 1, 44100.0f, 1.0, 0, 300, 0.0, false, 0},       // stops inside a block
      {Q::High, 2, 48000.0f, 1.4983, 20, 120, 20.0, true, 3},   // loops, then stops
      {Q::High, 1, 96000.0f, 0.37, 7, 211, 200.5, true, 1000},  // tail taps at every frame
      {Q::Correct, 1, 48000.0f, 0.9999, 5, 64, 60.5, true, 2},
      {Q::Correct, 2, 22050.0f, 2.5, 0, 500, 3.25, false, 0},
      {Q::Correct, 2, 48000.0f, 0.5, 100, 106, 100.0, true, 50},  // six-frame loop
      {Q::Medium, 1, 48000.0f, 1.0000001, 0, 580, 0.0, false, 0},
      {Q::Medium, 2, 48000.0f, 2.0, 10, 90, 10.0, true, 4},  // integer step, not 1.0
      {Q::Medium, 2, 44100.0f, 0.0625, 0, 12, 11.9, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << int(c.quality) << " ratio " << c.ratio);
    const AudioData d = makeSample(c.channels, 600, c.sampleRate);
    StringPlayback v;
    attach(v, d);
    v.quality.set(c.quality);
    v.ratio.set(c.ratio);
    v.setEnd(c.end);
    v.setBegin(c.begin);
    v.position.set(c.start);
    v.loopEnabled.set(c.looping);
    v.loopCount.set(c.loopCount);
    const double step = static_cast<double>(c.sampleRate) * c.ratio / static_cast<double>(kRate);
    ReferenceVoice ref{&d, c.begin, c.end, c.start, step, c.quality, c.looping, c.loopCount};

    for (int block = 0; block < 6 && ref.playing; ++block) {
      const Block b = render(v, 128, true);
      std::vector<float> expected0(128, kUntouched), expected1(128, kUntouched);
      ref.render(c.channels, expected0.data(), expected1.data(), 128);
      ASSERT_EQ(b.result, c.channels) << block;
      ASSERT_TRUE(sameBits(b.left.data(), expected0.data(), 128)) << block;
      ASSERT_TRUE(sameBits(b.right.data(), expected1.data(), 128)) << block;
      ASSERT_EQ(v.position.get(), ref.position) << block;
      ASSERT_EQ(v.playing.get(), ref.playing ? 1 : 0) << block;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// End of the region and loop counts

struct EndCase {
  const char* name;
  double step;
  InterpolationQuality quality;
};

class StringPlaybackEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(StringPlaybackEnd, StopsInsideTheBlockWithTheRestSilent) {
  const AudioData d = makeSample(1, 100);
  StringPlayback v;
  attach(v, d);
  v.setBegin(4);
  v.quality.set(GetParam().quality);
  setStep(v, GetParam().step);
  v.position.set(90.0);
  // Frames written from the sample: up to the end on the copy path; on the interpolating path
  // those whose next position stays below the end.
  int written = 0;
  const double step = stepFor(GetParam().step);
  for (double p = 90.0; p + step < 100.0; p += step) ++written;
  if (GetParam().step == 1.0) written = 10;

  const Block b = render(v, 64);
  EXPECT_EQ(b.result, 1);
  for (int k = written; k < 64; ++k) EXPECT_EQ(b.left[k], 0.0f) << k;
  EXPECT_NE(b.left[written - 1], 0.0f);
  EXPECT_EQ(v.position.get(), 4.0);
  EXPECT_EQ(v.playing.get(), 0);
  EXPECT_EQ(render(v, 64).result, 0);  // a stopped voice renders nothing
}

TEST_P(StringPlaybackEnd, LoopCountIsTheNumberOfPasses) {
  constexpr int32_t kLength = 40;
  const AudioData d = makeSample(1, kLength);
  for (int32_t count : {1, 2}) {
    SCOPED_TRACE(count);
    StringPlayback v;
    attach(v, d);
    v.quality.set(GetParam().quality);
    setStep(v, GetParam().step);
    loop(v, count);
    // Outputs until the stop, counted the plain way: every pass but the last jumps back; the
    // copy path also plays the last frame of the last pass.
    int expected = GetParam().step == 1.0 ? 1 : 0;
    double p = 0.0;
    for (int32_t left = count;; ++expected) {
      double next = p + stepFor(GetParam().step);
      if (next >= kLength) {
        if (left < 2) break;
        next = next + 0 - kLength;
        --left;
      }
      p = next;
    }
    const Block b = render(v, 256);
    int produced = 0;
    while (produced < 256 && b.left[produced] != 0.0f) ++produced;
    EXPECT_EQ(produced, expected);
    for (int k = produced; k < 256; ++k) EXPECT_EQ(b.left[k], 0.0f);
    EXPECT_EQ(v.playing.get(), 0);
    if (GetParam().step == 1.0) {  // the copy path plays the region exactly count times
      EXPECT_EQ(produced, count * kLength);
      for (int k = 0; k < produced; ++k) EXPECT_EQ(b.left[k], channel(d, 0)[k % kLength]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, StringPlaybackEnd,
                         ::testing::Values(EndCase{"copy", 1.0, InterpolationQuality::High},
                                           EndCase{"medium", 0.75, InterpolationQuality::Medium},
                                           EndCase{"correct", 1.3, InterpolationQuality::Correct},
                                           EndCase{"high", 0.6, InterpolationQuality::High}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StringPlaybackEnd, LoopingOffPlaysTheRegionOnceWhateverTheCount) {
  const AudioData d = makeSample(1, 40);
  StringPlayback v;
  attach(v, d);
  v.loopCount.set(5);
  const Block b = render(v, 64);
  EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0), 40));
  for (int k = 40; k < 64; ++k) EXPECT_EQ(b.left[k], 0.0f);
  EXPECT_EQ(v.playing.get(), 0);
}

TEST(StringPlaybackEnd, CopyReachingTheEndExactlyGoesBackToBegin) {
  const AudioData d = makeSample(1, 100);
  StringPlayback v;
  attach(v, d);
  v.setBegin(30);
  v.position.set(36.0);
  loop(v, 2);
  Block b = render(v, 64);  // 36 + 64 = 100
  EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0) + 36, 64));
  EXPECT_EQ(v.position.get(), 30.0);
  EXPECT_EQ(v.playing.get(), 1);
  EXPECT_EQ(v.loopCount.get(), 1);
  b = render(v, 80);  // the last pass ends inside this block
  EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0) + 30, 70));
  for (int k = 70; k < 80; ++k) EXPECT_EQ(b.left[k], 0.0f);
  EXPECT_EQ(v.playing.get(), 0);
  EXPECT_EQ(v.position.get(), 30.0);
}

TEST(StringPlaybackEnd, CopyContinuesFromBeginInsideTheBlock) {
  const AudioData d = makeSample(1, 100);
  StringPlayback v;
  attach(v, d);
  v.setBegin(50);
  v.position.set(90.0);
  loop(v, 1000);
  const Block b = render(v, 32);
  EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0) + 90, 10));
  EXPECT_TRUE(sameBits(b.left.data() + 10, channel(d, 0) + 50, 22));
  EXPECT_EQ(v.position.get(), 72.0);
  EXPECT_EQ(v.loopCount.get(), 999);
}

TEST(StringPlaybackEnd, LoopingWithNoPassLeftStopsOnBothPaths) {
  // A count of 0 or less with looping on plays the region once, on the copy path as on the
  // interpolating one, instead of looping on with an ever smaller count.
  const AudioData d = makeSample(1, 40);
  for (double step : {1.0, 0.5}) {
    for (int32_t count : {0, -3}) {
      StringPlayback v;
      attach(v, d);
      setStep(v, step);
      v.position.set(30.0);
      loop(v, count);
      const Block b = render(v, 64);
      EXPECT_EQ(b.left[63], 0.0f) << step << " " << count;
      EXPECT_EQ(v.playing.get(), 0);
      EXPECT_EQ(v.loopCount.get(), count);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Channel layouts

TEST(StringPlaybackLayout, ChannelsWrittenFollowTheSampleAndStereoOut) {
  const AudioData mono = makeSample(1, 200);
  const AudioData stereo = makeSample(2, 200);
  const AudioData three = makeSample(3, 200);
  struct Case {
    const AudioData* sample;
    bool stereoOut;
    int result;
  };
  const Case cases[] = {{&stereo, true, 2}, {&stereo, false, 1}, {&mono, true, 1},
                        {&mono, false, 1},  {&three, true, 1},   {&three, false, 1}};
  for (double step : {1.0, 0.8}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.sample->channels << " channels, stereoOut "
                                      << c.stereoOut << ", step " << step);
      StringPlayback v;
      attach(v, *c.sample);
      setStep(v, step);
      const Block b = render(v, 64, c.stereoOut);
      ASSERT_EQ(b.result, c.result);

      StringPlayback channel0;  // what channel 0 alone renders
      AudioData monoCopy = makeSample(1, 200);
      std::memcpy(monoCopy.data.get(), channel(*c.sample, 0), 200 * sizeof(float));
      attach(channel0, monoCopy);
      setStep(channel0, step);
      EXPECT_TRUE(sameBits(b.left.data(), render(channel0, 64).left.data(), 64));
      if (c.result == 2) {
        AudioData rightCopy = makeSample(1, 200);
        std::memcpy(rightCopy.data.get(), channel(*c.sample, 1), 200 * sizeof(float));
        StringPlayback channel1;
        attach(channel1, rightCopy);
        setStep(channel1, step);
        EXPECT_TRUE(sameBits(b.right.data(), render(channel1, 64).left.data(), 64));
      } else {
        EXPECT_TRUE(untouched(b.right));
      }
    }
  }
}

// A level applied, or the voice added at a level, while the kernel stores each frame gives the
// bits of writing the frames and then scaling or adding them in a pass of their own, silent
// tail included (0.0 times a negative level is -0.0).
TEST(StringPlaybackLayout, ScaledAndAddedOutputIsTheWrittenOutputScaledAndAdded) {
  const AudioData mono = makeSample(1, 300);
  const AudioData stereo = makeSample(2, 300);
  struct Path {
    double step;
    InterpolationQuality quality;
  };
  const Path paths[] = {{1.0, InterpolationQuality::High},
                        {0.75, InterpolationQuality::Medium},
                        {1.3, InterpolationQuality::Correct},
                        {0.6, InterpolationQuality::High}};
  constexpr uint16_t kBlock = 200;  // every voice stops within three blocks
  for (const Path& path : paths) {
    for (const AudioData* d : {&mono, &stereo}) {
      for (BlockMix mix : {BlockMix::Scale, BlockMix::Add}) {
        SCOPED_TRACE(testing::Message() << "step " << path.step << ", " << d->channels
                                        << " channels, mix " << int(mix));
        const float level = -0.37f;
        StringPlayback plain, fused;
        for (StringPlayback* v : {&plain, &fused}) {
          attach(*v, *d);
          v->quality.set(path.quality);
          setStep(*v, path.step);
        }
        for (int block = 0; block < 3; ++block) {
          const Block written = render(plain, kBlock, true);
          std::vector<float> left(kBlock, 0.25f), right(kBlock, -0.5f);
          std::vector<float> expectedLeft = left, expectedRight = right;
          const int channels = fused.renderBlock(true, left.data(), right.data(), kBlock,
                                                 BlockOutput{mix, level, true});
          ASSERT_EQ(channels, written.result);
          for (int k = 0; k < kBlock && channels > 0; ++k) {
            const float l = written.left[k] * level;
            const float r = (channels == 2 ? written.right[k] : written.left[k]) * level;
            expectedLeft[k] = mix == BlockMix::Add ? expectedLeft[k] + l : l;
            expectedRight[k] = mix == BlockMix::Add ? expectedRight[k] + r : r;
          }
          ASSERT_TRUE(sameBits(left.data(), expectedLeft.data(), kBlock)) << block;
          ASSERT_TRUE(sameBits(right.data(), expectedRight.data(), kBlock)) << block;
        }
        EXPECT_EQ(fused.playing.get(), 0);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Region clamp

TEST(StringPlaybackRegion, ShorterSampleCutsTheRegionAndWrapsThePosition) {
  const AudioData longer = makeSample(1, 1000);
  const AudioData shorter = makeSample(1, 300);
  StringPlayback v;
  attach(v, longer);
  v.position.set(700.5);
  v.sample.publish(&shorter);
  const Block b = render(v, 16);
  EXPECT_EQ(b.result, 1);
  EXPECT_EQ(v.end(), 300);
  EXPECT_TRUE(sameBits(b.left.data(), channel(shorter, 0) + 100, 16));  // 700 modulo 300
  EXPECT_EQ(v.position.get(), 116.0);
}

TEST(StringPlaybackRegion, BeginPastTheShorterSampleRendersNothing) {
  const AudioData longer = makeSample(1, 1000);
  const AudioData shorter = makeSample(1, 300);
  StringPlayback v;
  attach(v, longer);
  v.setBegin(400);
  v.sample.publish(&shorter);
  const Block b = render(v, 16);
  EXPECT_EQ(b.result, 0);
  EXPECT_TRUE(untouched(b.left));
  EXPECT_EQ(v.end(), 300);
  EXPECT_EQ(v.begin(), 400);
}

TEST(StringPlaybackRegion, AssignmentKeepsThePositionInside) {
  StringPlayback v;
  v.setEnd(1000);
  v.position.set(750.25);
  v.setEnd(200);
  EXPECT_EQ(v.position.get(), 150.0);  // integer part modulo end
  v.setEnd(0);
  EXPECT_EQ(v.position.get(), 0.0);
  v.setEnd(500);
  v.setBegin(120);
  EXPECT_EQ(v.position.get(), 120.0);
  v.position.set(300.5);
  v.setBegin(100);
  EXPECT_EQ(v.position.get(), 300.5);
}

TEST(StringPlaybackRegion, PositionOutsideTheRegionStartsAtBegin) {
  const AudioData d = makeSample(1, 100);
  for (double start : {-5.0, 2.0, std::numeric_limits<double>::quiet_NaN()}) {
    StringPlayback v;
    attach(v, d);
    v.setBegin(10);
    v.position.set(start);
    const Block b = render(v, 8);
    EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0) + 10, 8)) << start;
  }
  StringPlayback v;  // a negative begin is read as 0
  attach(v, d);
  v.setBegin(-20);
  const Block b = render(v, 8);
  EXPECT_TRUE(sameBits(b.left.data(), channel(d, 0), 8));
  EXPECT_EQ(v.begin(), 0);
}

// ---------------------------------------------------------------------------------------------
// Regions shorter than the interpolators' reach. The region sits at the very end of its sample,
// so a tap past it would read outside the allocation (and the sanitizer build reports it), and
// the frames before it hold a value the output must never show.

struct ShortRegionCase {
  int32_t length;
  double step;
  InterpolationQuality quality;
  int32_t channels;
};

class StringPlaybackShortRegion : public ::testing::TestWithParam<ShortRegionCase> {};

TEST_P(StringPlaybackShortRegion, LoopsInsideTheRegion) {
  const ShortRegionCase c = GetParam();
  constexpr int32_t kFrames = 50;
  AudioData d;
  d.sampleRate = kRate;
  ASSERT_TRUE(d.allocate(c.channels, kFrames));
  d.loaded = true;
  for (int32_t ch = 0; ch < c.channels; ++ch)
    for (int32_t k = 0; k < kFrames; ++k)
      d.data[ch * kFrames + k] = k < kFrames - c.length ? 9.0f : 0.25f * static_cast<float>(ch + 1);

  StringPlayback v;
  attach(v, d);
  v.setBegin(kFrames - c.length);
  v.quality.set(c.quality);
  setStep(v, c.step);
  loop(v, std::numeric_limits<int32_t>::max());
  for (int block = 0; block < 3; ++block) {
    const Block b = render(v, 100, true);
    ASSERT_EQ(b.result, c.channels);
    for (int32_t ch = 0; ch < c.channels; ++ch) {
      const std::vector<float>& out = ch == 0 ? b.left : b.right;
      const float level = 0.25f * static_cast<float>(ch + 1);
      // A constant region interpolates to itself (the Lagrange weights sum to 1).
      for (int k = 0; k < 100; ++k) ASSERT_NEAR(out[k], level, 1e-6) << ch << " " << k;
    }
    EXPECT_GE(v.position.get(), kFrames - c.length);
    EXPECT_LT(v.position.get(), kFrames);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reach, StringPlaybackShortRegion,
    ::testing::Values(ShortRegionCase{1, 1.0, InterpolationQuality::High, 1},
                      ShortRegionCase{3, 1.0, InterpolationQuality::High, 2},
                      ShortRegionCase{7, 1.0, InterpolationQuality::Medium, 2},
                      ShortRegionCase{1, 0.7, InterpolationQuality::Medium, 1},
                      ShortRegionCase{1, 0.7, InterpolationQuality::High, 2},
                      ShortRegionCase{2, 0.3, InterpolationQuality::Correct, 1},
                      ShortRegionCase{3, 1.9, InterpolationQuality::High, 1},
                      ShortRegionCase{5, 0.5, InterpolationQuality::High, 2},
                      ShortRegionCase{4, 9.3, InterpolationQuality::Correct, 2},  // step > region
                      ShortRegionCase{2, 1e6, InterpolationQuality::High, 1}));

TEST(StringPlaybackShortRegion, CopyPathRepeatsTheRegionAndCountsEveryPass) {
  constexpr int32_t kLength = 3;
  const AudioData d = makeSample(1, kLength);
  StringPlayback v;
  attach(v, d);
  loop(v, 4);  // four passes: 12 frames, then silence
  const Block b = render(v, 20);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(b.left[k], channel(d, 0)[k % kLength]) << k;
  for (int k = 12; k < 20; ++k) EXPECT_EQ(b.left[k], 0.0f) << k;
  EXPECT_EQ(v.playing.get(), 0);
  EXPECT_EQ(v.position.get(), 0.0);
}

TEST(StringPlaybackShortRegion, OnceThroughAShortRegionStops) {
  const AudioData d = makeSample(1, 2);
  for (InterpolationQuality q :
       {InterpolationQuality::Medium, InterpolationQuality::Correct, InterpolationQuality::High}) {
    StringPlayback v;
    attach(v, d);
    v.quality.set(q);
    setStep(v, 0.5);
    const Block b = render(v, 16);
    EXPECT_EQ(b.result, 1);
    for (int k = 3; k < 16; ++k) EXPECT_EQ(b.left[k], 0.0f) << k;  // frames at 0, 0.5, 1.0
    EXPECT_NE(b.left[2], 0.0f);
    EXPECT_EQ(v.playing.get(), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Changes from the main thread while the render thread renders

TEST(StringPlaybackThreads, ChangesDuringRenderingNeverLeadOutsideTheSample) {
  // Each field changes on its own, so the render thread may see any mix of old and new values:
  // a short sample with the long one's region, a begin past the end, and so on.
  const AudioData longer = makeSample(2, 5000);
  const AudioData shorter = makeSample(2, 300);
  StringPlayback v;
  attach(v, longer);
  loop(v, std::numeric_limits<int32_t>::max());
  std::atomic<bool> done{false};
  std::atomic<bool> sane{true};
  std::atomic<int> blocks{0};
  std::thread render([&] {
    std::vector<float> left(256), right(256);
    for (; !done.load(); ++blocks) {
      v.playing.set(1);
      const int channels = v.renderBlock(true, left.data(), right.data(), 256);
      for (int k = 0; k < 256 && channels > 0; ++k)
        if (!(std::fabs(left[k]) < 2.0f) || (channels == 2 && !(std::fabs(right[k]) < 2.0f)))
          sane.store(false);
    }
  });
  uint64_t state = 42;
  for (int n = 0; blocks.load() < 3000; ++n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const auto pick = static_cast<int32_t>(state >> 33);
    switch (n % 5) {
      case 0: v.sample.publish(pick & 1 ? &longer : &shorter); break;
      case 1: v.setEnd(pick % 5200); break;
      case 2: v.setBegin(pick % 600 - 100); break;
      case 3: v.quality.set(static_cast<InterpolationQuality>(pick % 3)); break;
      case 4: v.ratio.set(pick & 1 ? 1.0 : 0.25 + (pick % 1000) * 0.01); break;
    }
  }
  done.store(true);
  render.join();
  EXPECT_TRUE(sane.load());
}

}  // namespace

// A sample whose frame k holds k: interpolated at any position it gives the position back, so
// the output shows where the kernel read.
TEST(StringPlaybackGlide, APitchChangedBetweenBlocksBendsAcrossTheNextBlock) {
  AudioData d;
  d.sampleRate = kRate;
  ASSERT_TRUE(d.allocate(1, 8192));
  for (int32_t k = 0; k < d.frames; ++k) d.data[k] = static_cast<float>(k);
  d.loaded = true;
  StringPlayback v;
  attach(v, d);
  v.quality.set(InterpolationQuality::Medium);
  constexpr uint16_t kBlock = 256;
  render(v, kBlock);  // sounding at the recorded pitch

  setStep(v, 1.5);
  const Block bend = render(v, kBlock);
  ASSERT_EQ(bend.result, 1);
  EXPECT_NEAR(bend.left[0], 256.0f, 0.05f);  // the block goes on where the last one ended
  double lastStep = 1.0;
  for (uint16_t k = 1; k < kBlock; ++k) {
    const double step = bend.left[k] - bend.left[k - 1];
    EXPECT_GE(step, lastStep - 1e-3) << k;
    EXPECT_LE(step - lastStep, 0.5 / 7.0 + 1e-3) << k;  // eight pieces of the bend
    lastStep = step;
  }
  EXPECT_NEAR(lastStep, 1.5, 1e-3);
  EXPECT_GT(bend.left[kBlock - 1] - bend.left[0], kBlock * 1.1);
  EXPECT_LT(bend.left[kBlock - 1] - bend.left[0], kBlock * 1.4);

  // At the new pitch from then on, and a voice that starts again takes its pitch at once.
  const Block steady = render(v, kBlock);
  for (uint16_t k = 1; k < kBlock; ++k) EXPECT_NEAR(steady.left[k] - steady.left[k - 1], 1.5, 1e-3);
  v.playing.set(0);
  render(v, kBlock);
  setStep(v, 0.5);
  v.position.set(0.0);
  v.playing.set(1);
  const Block fresh = render(v, kBlock);
  for (uint16_t k = 1; k < kBlock; ++k) EXPECT_NEAR(fresh.left[k] - fresh.left[k - 1], 0.5, 1e-3);
}
