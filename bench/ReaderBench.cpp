// SPDX-License-Identifier: ISC
// Decode throughput of our WAVE and AIFF readers against libsndfile decoding the same files to
// float, in the same run. Prints libsndfile's time over ours (>= 1.0: ours is at least as fast).
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "samples/AIFFReader_File.h"
#include "samples/AudioData.h"
#include "samples/SharedReaders.h"
#include "samples/WAVEReader_File.h"

namespace {

// Times whole-file decoding, opening included, by two readers on identical files. main writes one
// tone as WAVE and as AIFF, registers a pair of benchmarks for each format, and lets RatioReporter
// collect their times as the library prints them. The pairs are then matched by name, so the
// registered names and the lookup at the end must agree.
constexpr int kRate = 44100;
constexpr int kFrames = kRate * 10;  // 10 seconds of stereo 24-bit

// Set by main before the first pathOf call; the benchmarks build their paths from it later.
std::string gDir;
std::string pathOf(const char* format) { return gDir + "/ten-seconds." + format; }

void writeTestFile(const std::string& path, int format) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = format | SF_FORMAT_PCM_24;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    std::exit(2);
  }
  std::vector<float> frames(2 * kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // The 0.8 peak stays below full scale, so nothing clips at 24 bits. The steps give about 91 Hz
    // on the left and 119 Hz on the right, so the channels differ.
    frames[2 * i] = 0.8f * std::sin(0.013f * static_cast<float>(i));
    frames[2 * i + 1] = 0.8f * std::sin(0.017f * static_cast<float>(i));
  }
  sf_writef_float(f, frames.data(), kFrames);
  sf_close(f);
}

template <class Reader>
void ours(benchmark::State& state, Reader& reader, const char* format) {
  const std::string path = pathOf(format);
  for (auto _ : state) {
    // A new AudioData for each pass, so whatever the reader sets up in it is part of the measured
    // time.
    AudioData d;
    if (!reader.openFile(path.c_str(), d)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(d.data.get());
  }
  // An item is one stereo frame, 441000 a pass, here and in libsndfile below, so the two rates
  // compare directly.
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void libsndfile(benchmark::State& state, const char* format) {
  const std::string path = pathOf(format);
  // Allocated once, outside the timed loop; each pass decodes into the same memory.
  std::vector<float> frames(2 * kFrames);
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // sf_readf_float counts frames, not samples, so a short read counts as a failure as well.
    if (!f || sf_readf_float(f, frames.data(), kFrames) != kFrames) {
      state.SkipWithError("libsndfile decode failed");
    }
    if (f) sf_close(f);
    benchmark::DoNotOptimize(frames.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// Keeps each run's time per iteration, to print the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median stands for the run.
    for (const auto& r : runs) {
      // Skips mean, deviation and the like. The median is reported after the single repetitions
      // and overwrites their entry under the same name.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/reader-bench-XXXXXX";
  // mkdtemp writes the final name into the array, which therefore must be writable.
  if (!mkdtemp(pattern)) return 2;
  gDir = pattern;
  writeTestFile(pathOf("wav"), SF_FORMAT_WAV);
  writeTestFile(pathOf("aiff"), SF_FORMAT_AIFF);

  benchmark::RegisterBenchmark("wave/ours", [](benchmark::State& s) {
    ours(s, sharedWaveReader(), "wav");
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("wave/libsndfile", [](benchmark::State& s) {
    libsndfile(s, "wav");
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("aiff/ours", [](benchmark::State& s) {
    ours(s, sharedAiffReader(), "aiff");
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("aiff/libsndfile", [](benchmark::State& s) {
    libsndfile(s, "aiff");
  })->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* format : {"wave", "aiff"}) {
    const std::string name(format);
    const auto o = reporter.times.find(name + "/ours");
    const auto l = reporter.times.find(name + "/libsndfile");
    // A benchmark filter can leave out either side, and then no ratio is printed. With 30 ms for
    // libsndfile and 20 ms for ours the line reads 1.50.
    if (o != reporter.times.end() && l != reporter.times.end() && o->second > 0) {
      std::printf("%s: libsndfile time / our time = %.2f\n", format, l->second / o->second);
    }
  }
  std::filesystem::remove_all(gDir);
  benchmark::Shutdown();
  return 0;
}
