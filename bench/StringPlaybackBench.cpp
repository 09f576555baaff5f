// SPDX-License-Identifier: ISC
// Cost per output frame of the playback kernel, per quality, channel layout and kernel set, at a
// fractional step near 1 (a string a semitone above its 44.1 kHz sample, played at 48 kHz), at an
// octave below that (neighbouring frames then share taps, which the kernels gather by permutes),
// and at step 1.0 (the copy path), with memcpy of the same bytes as the yardstick. tools/kernel-figures prints these with the render benchmark's in one table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "samples/AudioData.h"
#include "engine/KernelTable.h"
#include "engine/StringPlayback.h"

namespace {

constexpr uint16_t kBlock = 512;
constexpr int32_t kFrames = 4 * 44100;  // a four-second sample, looped

const AudioData& sample(int32_t channels) {
  static AudioData records[2];
  AudioData& d = records[channels - 1];
  if (!d.loaded) {
    d.sampleRate = 44100.0f;
    d.allocate(channels, kFrames);
    uint32_t state = 1;
    for (int32_t k = 0; k < d.sampleCount; ++k) {
      state = state * 1664525u + 1013904223u;
      d.data[k] = static_cast<float>(static_cast<int32_t>(state)) * 0x1p-31f;
    }
    d.loaded = true;
  }
  return d;
}

void setFramesCounter(benchmark::State& state) {
  state.counters["per_frame"] = benchmark::Counter(
      kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: quality (0, 1, 2), channels (1, 2), step (0: 0.97, 1: 1.0, 2: 0.49), kernel set
// (0 portable, 1 AVX2, 2 AVX-512; skipped when this processor lacks it).
void BM_RenderBlock(benchmark::State& state) {
  const auto quality = static_cast<InterpolationQuality>(state.range(0));
  const auto channels = static_cast<int32_t>(state.range(1));
  const auto stepCase = state.range(2);
  const bool exact = stepCase == 1;
  const auto set = static_cast<InstructionSet>(state.range(3));
  if (!useKernels(set)) {
    state.SkipWithError("this processor lacks these kernels");
    return;
  }
  const AudioData& d = sample(channels);

  StringPlayback voice;
  voice.sample.publish(&d);
  voice.outputRate.set(exact ? 44100.0f : 48000.0f);
  const double semitoneUp = 1.0594630943592953;
  voice.ratio.set(exact ? 1.0 : stepCase == 2 ? semitoneUp / 2 : semitoneUp);
  voice.quality.set(quality);
  voice.setEnd(d.frames);
  voice.loopEnabled.set(true);
  voice.loopCount.set(std::numeric_limits<int32_t>::max());
  voice.playing.set(1);

  std::vector<float> left(kBlock), right(kBlock);
  for (auto _ : state) {
    benchmark::DoNotOptimize(voice.renderBlock(channels == 2, left.data(), right.data(), kBlock));
    benchmark::ClobberMemory();
  }
  setFramesCounter(state);
  state.SetLabel(std::string(interpolationQualityText(quality)) +
                 (channels == 2 ? " stereo" : " mono") + (exact ? " step 1.0" : stepCase == 2 ? " step 0.49" : " step 0.97") +
                 ", " + instructionSetName(set));
  useChosenKernels();
}

// The copy path's yardstick: memcpy of the same bytes, walking through the sample the same way.
void BM_Memcpy(benchmark::State& state) {
  const auto channels = static_cast<int32_t>(state.range(0));
  const AudioData& d = sample(channels);
  std::vector<float> left(kBlock), right(kBlock);
  int32_t position = 0;
  for (auto _ : state) {
    std::memcpy(left.data(), d.left + position, kBlock * sizeof(float));
    if (channels == 2) std::memcpy(right.data(), d.right + position, kBlock * sizeof(float));
    benchmark::ClobberMemory();
    position += kBlock;
    if (position + kBlock > kFrames) position = 0;
  }
  setFramesCounter(state);
  state.SetLabel(channels == 2 ? "stereo" : "mono");
}

BENCHMARK(BM_RenderBlock)->ArgsProduct({{0, 1, 2}, {1, 2}, {0}, {0, 1, 2}});
BENCHMARK(BM_RenderBlock)->ArgsProduct({{0, 1, 2}, {2}, {2}, {0, 1, 2}});
BENCHMARK(BM_RenderBlock)->ArgsProduct({{2}, {1, 2}, {1}, {0}});
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
