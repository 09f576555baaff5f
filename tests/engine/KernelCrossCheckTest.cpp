// SPDX-License-Identifier: ISC
// Every instruction set's kernels against the portable ones, bit for bit: outputs, positions,
// loop counts and stops, over steps that keep the positions' rounding interesting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "samples/AudioData.h"
#include "engine/FrameByFrame.h"
#include "engine/InterpolatedPath.h"
#include "engine/KernelTable.h"
#include "engine/PositionRuns.h"
#include "tests/engine/Avx512LanesOnAnyProcessor.h"

// The eight-lane kernels (the AVX-512 ones) with their vector primitives written out lane by
// lane, so that every processor runs them: runs of 16 frames, positions in closed form, taps from
// a 16-frame window or gathered, as the AVX-512 file does with its instructions. 512-bit vectors
// pass in memory here, which GCC points out (for this whole file: it compiles the instantiations
// at its end).
#pragma GCC diagnostic ignored "-Wpsabi"
namespace eight {

struct Lanes {
  static constexpr int width = 8;
  static constexpr int groups = 2;
  using Vec = double __attribute__((vector_size(64)));
  using FVec = float __attribute__((vector_size(32)));
  using Index = int32_t __attribute__((vector_size(32)));
  struct Division;

  static Vec broadcast(double x) { return Vec{} + x; }
  static Vec fma(const Vec& a, const Vec& b, const Vec& c) {
    Vec r;
    for (int l = 0; l < width; ++l) r[l] = std::fma(a[l], b[l], c[l]);
    return r;
  }

  static constexpr bool closedForm = true;
  static Vec run(double start, double increment, int g) {
    Vec n;
    for (int l = 0; l < width; ++l) n[l] = g * width + l;
    return fma(n, broadcast(increment), broadcast(start));
  }

  static void index(const Vec& p, Index& i, Vec& di) {
    for (int l = 0; l < width; ++l) {
      i[l] = static_cast<int32_t>(p[l]);
      di[l] = i[l];
    }
  }

  static FVec toFloat(const Vec& v) { return __builtin_convertvector(v, FVec); }

  static bool inWindow(const Index& i, int32_t limit, int taps) {
    return i[width - 1] - i[0] + taps <= 16 && limit - i[0] >= 16;
  }

  template <int N>
  static void taps(const float* x, const Index& i, int32_t limit, Vec (&y)[N]) {
    float window[16];
    const bool inside = inWindow(i, limit, N);
    if (inside) std::memcpy(window, x + i[0], sizeof window);
    for (int m = 0; m < N; ++m)
      for (int l = 0; l < width; ++l) y[m][l] = inside ? window[i[l] - i[0] + m] : x[i[l] + m];
  }

  static void taps2(const float* x, const Index& i, int32_t limit, FVec (&y)[2]) {
    float window[16];
    const bool inside = inWindow(i, limit, 2);
    if (inside) std::memcpy(window, x + i[0], sizeof window);
    for (int m = 0; m < 2; ++m)
      for (int l = 0; l < width; ++l) y[m][l] = inside ? window[i[l] - i[0] + m] : x[i[l] + m];
  }

  static FVec loadFloats(const float* x) {
    FVec v;
    std::memcpy(&v, x, sizeof v);
    return v;
  }
  static void storeFloats(float* out, const FVec& v) { std::memcpy(out, &v, sizeof v); }
};

#include "engine/InterpolatorFormulas.h"
#include "engine/LaneKernels.h"

struct Lanes::Division : FusedDivisionOf<Lanes> {};

}  // namespace eight

namespace {

constexpr int32_t kFrames = 5000;

// Frames that all differ, with signed zeros (a run of -0.0 among them, whose interpolation is
// -0.0 only when every product is), float denormals and large values: frames [from, from +
// kFrames) of a sample of `frames`, the others left unwritten and unread.
AudioData crossCheckSample(int32_t from = 0, int32_t frames = kFrames) {
  AudioData d;
  d.sampleRate = 48000.0f;
  EXPECT_TRUE(d.allocate(2, frames, false));
  for (int32_t c = 0; c < 2; ++c) {
    float* x = d.data.get() + c * d.channelStride + from;
    for (int32_t k = 0; k < kFrames; ++k) {
      x[k] = 0.9f * std::sin(0.37f * static_cast<float>(k) + 1.7f * static_cast<float>(c));
      if (k % 97 == 0) x[k] = -0.0f;
      if (k % 89 == 0) x[k] = 0.0f;
      if (k % 83 == 0) x[k] = 1e-40f;
      if (k % 79 == 0) x[k] = 3e4f;
    }
    for (int32_t k = 3000; k < 3012; ++k) x[k] = -0.0f;
  }
  d.loaded = true;
  return d;
}

struct Region {
  int32_t begin, end;
  double start;
  bool looping;
  int32_t loopCount;
};

constexpr Region kRegions[] = {
    {0, kFrames, 0.0, false, 0},          // from 0 through every power of two, then the stop
    {0, kFrames, 255.75, true, 3},        // loops across 256 ... 4096
    {0, kFrames, 600.0 + 0x1p-43, false, 0},  // odd in the last place: a tie's first step differs
    {1000, 1100, 1023.5, true, 4},        // a loop astride 1024
    {2990, 3020, 2990.0, true, 40},       // a loop over the run of -0.0
    {600, 606, 600.0, true, 1000},        // a six-frame loop: tail taps everywhere
    {0, 3, 0.5, true, 1000},              // shorter than the reach
    {50, 4650, 4640.1, false, 0},         // stops soon
    {100, 400, 399.9, true, 3},           // starts at the end
    {4990, 5000, 4990.25, true, 100000},  // the last frames of the sample
};

// The kernels against the portable ones over every quality, layout, step and region of the tables
// below, with the frames written as they are, scaled, or added at a level (a mono layout to both
// outputs then).
void expectThePortableBits(const KernelTable& kernels, const char* name, const AudioData& d,
                           std::span<const Region> regions) {
  const KernelTable* portable = kernelTable(InstructionSet::Portable);
  ASSERT_NE(portable, nullptr);

  const double steps[] = {
      0.25,
      0.4999,
      0.5 + 0x1p-44,  // a tie on the grid of positions in [512, 1024): rounds to even
      0.5 + 3 * 0x1p-44,
      1.0 + 0x1p-44,
      1.0 + 0x1p-43,  // a tie in [1024, 2048)
      3.0 / 7,
      0.9734,
      0.999999,
      1.0000001,
      44100.0 * 1.0594630943592953 / 48000.0,
      44100.0 * 0.5 / 48000.0,  // a string an octave down
      1.28,
      1.3,
      1.4983,
      1.9,
      2.0,
      2.5,
      7.25,
      0.0001,
      1e-9,
  };
  const InterpolationQuality qualities[] = {InterpolationQuality::Medium,
                                            InterpolationQuality::Correct,
                                            InterpolationQuality::High};
  const uint32_t blocks[] = {509, 64, 1, 1024};  // not whole numbers of vector runs, too

  const BlockOutput outputs[] = {
      {}, {BlockMix::Scale, -0.37f, false}, {BlockMix::Add, 0.61f, true}};

  for (InterpolationQuality q : qualities) {
    for (bool stereo : {false, true}) {
      for (double step : steps) {
        for (const Region& g : regions) {
          SCOPED_TRACE(testing::Message()
                       << name << " quality " << int(q) << " stereo " << stereo << " step "
                       << step << " region " << g.begin << "-" << g.end << " from " << g.start);
          const PlaybackRegion r = PlaybackRegion::make(g.begin, g.end);
          BlockCursor cursor[2] = {{g.start, g.loopCount, g.looping},
                                   {g.start, g.loopCount, g.looping}};
          for (int block = 0; block < 12 && cursor[0].playing; ++block) {
            const uint32_t frames = blocks[block % 4];
            std::vector<float> out[2][2];
            for (int k = 0; k < 2; ++k) {
              for (auto& o : out[k]) o.assign(frames, 0.125f);
              const BlockChannels ch{
                  {d.left, d.right}, {out[k][0].data(), out[k][1].data()}, outputs[block % 3]};
              interpolateBlock(q, stereo, ch, frames, step, r, cursor[k],
                               k == 0 ? *portable : kernels);
            }
            for (int c = 0; c < 2; ++c)
              ASSERT_EQ(std::memcmp(out[0][c].data(), out[1][c].data(), frames * sizeof(float)),
                        0)
                  << "block " << block << " channel " << c;
            ASSERT_EQ(std::memcmp(&cursor[0].position, &cursor[1].position, sizeof(double)), 0)
                << block;
            ASSERT_EQ(cursor[0].loopCount, cursor[1].loopCount) << block;
            ASSERT_EQ(cursor[0].playing, cursor[1].playing) << block;
          }
        }
      }
    }
  }
}

TEST(KernelCrossCheck, EveryInstructionSetRendersThePortableBits) {
  const AudioData d = crossCheckSample();
  bool checked = false;
  for (InstructionSet set : kInstructionSets) {
    if (set == InstructionSet::Portable) continue;
    const KernelTable* kernels = kernelTable(set);
    if (kernels == nullptr) {
      std::printf("[ SKIPPED  ] %s kernels: not on this processor or build\n",
                  instructionSetName(set));
      continue;
    }
    checked = true;
    expectThePortableBits(*kernels, instructionSetName(set), d, kRegions);
  }
  if (!checked) GTEST_SKIP() << "this processor runs the portable kernels only";
}

TEST(KernelCrossCheck, TheEightLaneLayoutRendersThePortableBits) {
  const KernelTable emulated = eight::LaneKernels<eight::Lanes>::table(InstructionSet::Avx512);
  expectThePortableBits(emulated, "eight lanes, emulated", crossCheckSample(), kRegions);
}

// The AVX-512 file's own lanes, their intrinsics in portable form: the instructions' semantics
// as that library writes them, run wherever the processor lacks them.
TEST(KernelCrossCheck, TheAvx512LanesRenderThePortableBitsOnAnyProcessor) {
  const KernelTable* lanes = avx512LanesOnAnyProcessor();
  if (lanes == nullptr) GTEST_SKIP() << "this compiler does not build the AVX-512 lanes";
  expectThePortableBits(*lanes, "AVX-512 lanes, portable intrinsics", crossCheckSample(),
                        kRegions);
}

// Around 2^23, where a float's unit in the last place grows to 1/2 and then 1: regions below,
// astride and above it.
TEST(KernelCrossCheck, PositionsWhereFloatsHoldLittleOfTheFraction) {
  constexpr int32_t kFar = 1 << 23;
  const AudioData d = crossCheckSample(kFar - kFrames / 2, kFar + kFrames / 2);
  const Region far[] = {
      {kFar - 2000, kFar - 100, kFar - 1999.3, true, 8},
      {kFar - 2400, kFar + 2400, kFar - 2399.25, true, 3},
      {kFar + 10, kFar + 2000, kFar + 10.5, true, 5},
  };
  for (InstructionSet set : kInstructionSets) {
    if (const KernelTable* kernels = kernelTable(set); kernels && set != InstructionSet::Portable)
      expectThePortableBits(*kernels, instructionSetName(set), d, far);
  }
  const KernelTable emulated = eight::LaneKernels<eight::Lanes>::table(InstructionSet::Avx512);
  expectThePortableBits(emulated, "eight lanes, emulated", d, far);
  if (const KernelTable* lanes = avx512LanesOnAnyProcessor())
    expectThePortableBits(*lanes, "AVX-512 lanes, portable intrinsics", d, far);
}

TEST(KernelCrossCheck, EachQualityPlaysWithTheSetFastestAtIt) {
  const KernelTable* avx512 = kernelTable(InstructionSet::Avx512);
  const KernelTable* avx2 = kernelTable(InstructionSet::Avx2);
  if (avx512 == nullptr || avx2 == nullptr || std::getenv("DRONES_KERNELS") != nullptr)
    GTEST_SKIP() << "needs AVX-512 and AVX2, and the kernels chosen at load";
  useChosenKernels();
  for (int stereo = 0; stereo < 2; ++stereo) {
    EXPECT_EQ(activeKernels().kernels[0][stereo], avx2->kernels[0][stereo]);  // Medium
    EXPECT_EQ(activeKernels().kernels[1][stereo], avx512->kernels[1][stereo]);
    EXPECT_EQ(activeKernels().kernels[2][stereo], avx512->kernels[2][stereo]);
  }
}

TEST(KernelCrossCheck, TheWidestSetIsChosenAndCanBeForced) {
  const InstructionSet detected = detectedInstructionSet();
  EXPECT_NE(kernelTable(detected), nullptr);
  const InstructionSet before = activeKernels().set;
  for (InstructionSet set : kInstructionSets) {
    if (kernelTable(set) != nullptr) {
      EXPECT_GE(static_cast<int>(detected), static_cast<int>(set));
    }
  }
  EXPECT_TRUE(useKernels(InstructionSet::Portable));
  EXPECT_EQ(activeKernels().set, InstructionSet::Portable);
  EXPECT_TRUE(useKernels(detected));
  EXPECT_EQ(activeKernels().set, detected);
  for (InstructionSet set : kInstructionSets) {
    if (kernelTable(set) == nullptr) {
      EXPECT_FALSE(useKernels(set)) << instructionSetName(set);
    }
  }
  EXPECT_EQ(activeKernels().set, detected);
  useKernels(before);
}

}  // namespace
