// SPDX-License-Identifier: ISC
// The full render path: five sounding stereo tampura strings at each quality and with each kernel
// set this processor has (the AVX2 row is the figure with AVX-512 off), 48 kHz output from a
// 44.1 kHz sample (so every voice interpolates), in blocks of 512 frames, and of 64 at "High";
// and, at "High", with the general level and tuning changed at every block, so that every voice
// ramps its level and glides its pitch all the time. Reports how many times faster than real
// time one core renders. The built-in set's rows play the bundle's own tampura set on the same
// five strings: its takes, and its room after them, steady and moving. Then five shruti voices
// at "High" in blocks of 512, on a user's file (played as it is) and on the same sound as a
// built-in sample (blown by the engine's bellows): the bellows' cost against the plain path, in
// one run.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "engine/KernelTable.h"
#include "PluginVersion.h"
#include "samples/FolderResourceLocator.h"
#include "engine/RenderPath.h"

namespace {

constexpr double kOutputRate = 48000.0;
std::string gSample;
std::string gFolder;  // holds the same sound as "reed.aiff", a built-in sample for the shruti

void writeSample(const std::string& path, int format = SF_FORMAT_WAV) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = format | SF_FORMAT_PCM_24;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(2);
  }
  const int frames = 44100 * 20;  // longer than any gap: every string keeps sounding
  std::vector<float> buf(2 * frames);
  for (int i = 0; i < frames; ++i) {
    const float decay = std::exp(-static_cast<float>(i) / 300000.0f);
    buf[2 * i] = 0.5f * decay * std::sin(0.0186f * static_cast<float>(i));
    buf[2 * i + 1] = 0.5f * decay * std::sin(0.0187f * static_cast<float>(i));
  }
  sf_writef_float(f, buf.data(), frames);
  sf_close(f);
}

// Renders two seconds first (so that every string has been plucked), then measures blocks of
// `block` frames, calling `beforeBlock` before each, reporting how many seconds of audio one
// second of rendering makes.
template <class Engine, class BeforeBlock = void (*)()>
void measureBlocks(benchmark::State& state, Engine& engine, uint32_t block,
                   BeforeBlock beforeBlock = [] {}) {
  RenderPath path;
  path.initialize(engine, block);
  std::vector<float> left(block), right(block);
  for (uint32_t done = 0; done < 2 * kOutputRate; done += block)
    path.renderInstrument(engine, left.data(), right.data(), block);
  for (auto _ : state) {
    beforeBlock();
    path.renderInstrument(engine, left.data(), right.data(), block);
    benchmark::DoNotOptimize(left.data());
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * block;
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["realtime_x"] =
      benchmark::Counter(frames / kOutputRate, benchmark::Counter::kIsRate);
}

// Arguments: block frames, quality (0 "Medium", 1 "Correct", 2 "High"), kernel set (0 portable,
// 1 AVX2, 2 AVX-512; skipped when this processor lacks it), and 1 to move level and pitch.
// `sample`: the file every string plays.
void renderFiveStrings(benchmark::State& state, const std::string& sample,
                       const ResourceLocator* locator) {
  const auto block = static_cast<uint32_t>(state.range(0));
  const auto quality = static_cast<int>(state.range(1));
  const auto set = static_cast<InstructionSet>(state.range(2));
  const bool moving = state.range(3) != 0;
  if (!useKernels(set)) {
    state.SkipWithError("this processor lacks these kernels");
    return;
  }
  state.SetLabel(std::string(interpolationQualityText(static_cast<InterpolationQuality>(quality))) +
                 ", " + instructionSetName(set) + (moving ? ", moving" : ""));
  Kelvaro engine(kPluginVersion);
  engine.setResourceLocator(locator);
  engine.changeSampleRate(kOutputRate);
  engine.setQuality(quality);
  const int semitones[] = {-5, 0, 0, 0, -12};
  for (int s = 0; s < 5; ++s) {
    if (!engine.selectFile(s, sample)) state.SkipWithError("sample did not load");
    engine.setOn(s, true);
    engine.setNoteLength(s, 400);
    engine.setSemitones(s, semitones[s]);
    engine.setCents(s, 3 * s);
  }
  bool up = false;
  measureBlocks(state, engine, block, [&] {
    if (!moving) return;
    up = !up;
    engine.setGeneralLevel(up ? 0.6f : 0.5f);
    engine.setGeneralCents(up ? 10 : 0);
  });
  useChosenKernels();
}

void fiveStereoVoices(benchmark::State& state) { renderFiveStrings(state, gSample, nullptr); }

void fiveStringsOfTheBuiltInSet(benchmark::State& state) {
  static const FolderResourceLocator bundle({DRONES_BUNDLE_RESOURCES});
  renderFiveStrings(state, "::Pancham-20040724-Sa", &bundle);
}

// Argument: 0 a user's file, 1 the built-in sample.
void fiveShrutiVoices(benchmark::State& state) {
  const bool builtIn = state.range(0) == 1;
  state.SetLabel(builtIn ? "High, built-in reeds and the bellows" : "High, a user's file");
  const FolderResourceLocator folder({gFolder});
  Miravel engine(kPluginVersion);
  engine.setResourceLocator(&folder);
  engine.changeSampleRate(kOutputRate);
  engine.setQuality(2);
  const int semitones[] = {-5, 0, -12, 7, 0};
  for (int v = 0; v < 5; ++v) {
    if (!engine.selectFile(v, builtIn ? "::reed" : gSample)) state.SkipWithError("no sample");
    engine.setOn(v, true);
    engine.setSemitones(v, semitones[v]);
    engine.setCents(v, 3 * v);
  }
  measureBlocks(state, engine, 512);
}

}  // namespace

BENCHMARK(fiveShrutiVoices)->Arg(0)->Arg(1);
BENCHMARK(fiveStereoVoices)->ArgsProduct({{512}, {0, 1, 2}, {0, 1, 2}, {0}});
BENCHMARK(fiveStereoVoices)->ArgsProduct({{64}, {2}, {1, 2}, {0}});
BENCHMARK(fiveStereoVoices)->ArgsProduct({{512, 64}, {2}, {1, 2}, {1}});
BENCHMARK(fiveStringsOfTheBuiltInSet)->ArgsProduct({{512}, {2}, {0, 1, 2}, {0, 1}});

int main(int argc, char** argv) {
  char dir[] = "/tmp/render-bench-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  gSample = std::string(dir) + "/string.wav";
  writeSample(gSample);
  gFolder = dir;
  writeSample(gFolder + "/reed.aiff", SF_FORMAT_AIFF);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
