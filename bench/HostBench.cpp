// SPDX-License-Identifier: ISC
// Sixty seconds of the tampura's factory program 0 at 48 kHz in blocks of 512: rendered by
// dronehost's session (the bundle loaded, the component opened and driven through its entry
// point) and by the engine's render function alone, on the same work; then both writing the
// render as a 24-bit WAVE file, dronehost through its own writer, the engine through libsndfile
// in large pieces. Prints the ratios of the times; the host should add at most a tenth in memory
// and a fifth writing the file.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/DroneSession.h"
#include "host/HostOptions.h"
#include "engine/Kelvaro.h"
#include "PluginVersion.h"
#include "engine/RenderPath.h"
#include "plugin/BundleResourceLocator.h"
#include "platform/corefoundation/cf/Bundle.h"

namespace {

constexpr int kRate = 48000;
constexpr uint32_t kBlock = 512;
constexpr double kSeconds = 60.0;
constexpr int32_t kEngineVersion = kPluginVersion;

// The work of every case, as dronehost's command line would give it.
dronehost::HostOptions benchOptions() {
  dronehost::HostOptions options;
  options.bundle = DRONES_BUNDLE_DIR;
  options.rate = kRate;
  options.block = kBlock;
  options.duration = kSeconds;
  options.quiet = true;
  return options;
}

void throughDronehost(benchmark::State& state) {
  const dronehost::HostOptions options = benchOptions();
  for (auto _ : state) {
    float sum = 0.0f;
    dronehost::renderDrone(options, [&sum](const float* l, const float* r, size_t n) {
      sum += l[n - 1] + r[0];
    });
    benchmark::DoNotOptimize(sum);
  }
}

// The engine's render of the same work, block after block into `sink`; false when it stayed
// silent (it found no samples).
template <class Sink>
bool renderEngine(Sink&& sink) {
  Kelvaro engine(kEngineVersion);
  engine.setResourceLocator(&bundleResourceLocator());
  engine.changeSampleRate(kRate);
  RenderPath path;
  path.initialize(engine, kBlock);
  engine.applyProgram(0);
  std::vector<float> left(kBlock), right(kBlock);
  const auto frames = static_cast<int64_t>(kSeconds * kRate);
  bool sounded = false;
  for (int64_t done = 0; done < frames; done += kBlock) {
    const auto n = static_cast<uint32_t>(std::min<int64_t>(kBlock, frames - done));
    sounded = !path.renderInstrument(engine, left.data(), right.data(), n) || sounded;
    sink(left.data(), right.data(), n, done + n >= frames);
  }
  return sounded;
}

void engineAlone(benchmark::State& state) {
  // The engine finds its built-in samples in the bundle, as the component does.
  cf::Bundle::open(DRONES_BUNDLE_DIR);
  for (auto _ : state) {
    float sum = 0.0f;
    const bool sounded = renderEngine([&sum](const float* l, const float* r, uint32_t n, bool) {
      sum += l[n - 1] + r[0];
    });
    benchmark::DoNotOptimize(sum);
    if (!sounded) state.SkipWithError("the engine found no samples: silence is no comparison");
  }
}

// A folder of the benchmark's own for the files it writes, removed at exit.
class ScratchFolder {
public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "host-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return (std::filesystem::path(path_) / name).string(); }
  bool made() const { return !path_.empty(); }

private:
  std::string path_;
};

const ScratchFolder& scratch() {
  static const ScratchFolder folder;
  return folder;
}

// The file cases write 24-bit samples (range(0) == 24) or floats (32).
bool floats(const benchmark::State& state) { return state.range(0) == 32; }

void dronehostWritingFile(benchmark::State& state) {
  if (!scratch().made()) return state.SkipWithError("no scratch folder");
  dronehost::HostOptions options = benchOptions();
  options.format = floats(state) ? dronehost::SampleFormat::Float32 : dronehost::SampleFormat::Pcm24;
  options.output = scratch().file("host.wav");
  for (auto _ : state) dronehost::renderToFile(options);
}

void engineWritingFile(benchmark::State& state) {
  if (!scratch().made()) return state.SkipWithError("no scratch folder");
  cf::Bundle::open(DRONES_BUNDLE_DIR);
  constexpr int64_t kChunkFrames = 1 << 16;
  std::vector<float> interleaved(2 * kChunkFrames);
  for (auto _ : state) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | (floats(state) ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_24);
    SNDFILE* file = sf_open(scratch().file("engine.wav").c_str(), SFM_WRITE, &info);
    if (!file) return state.SkipWithError("libsndfile cannot write the file");
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    int64_t pending = 0;
    const bool sounded = renderEngine([&](const float* l, const float* r, uint32_t n, bool last) {
      float* to = interleaved.data() + 2 * pending;
      for (uint32_t i = 0; i < n; ++i) {
        to[2 * i] = l[i];
        to[2 * i + 1] = r[i];
      }
      pending += n;
      if (pending + kBlock > kChunkFrames || last) {
        sf_writef_float(file, interleaved.data(), pending);
        pending = 0;
      }
    });
    sf_close(file);
    if (!sounded) state.SkipWithError("the engine found no samples: silence is no comparison");
  }
}

// Keeps each case's time per iteration (the median when repeated), to print the ratios once all
// have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& args = run.run_name.args;
      const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times[name] = run.GetAdjustedRealTime();
        medians.insert(name);
      } else if (run.run_type == Run::RT_Iteration && !medians.count(name)) {
        times[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // in each case's unit, milliseconds
  std::set<std::string> medians;
};

}  // namespace

BENCHMARK(throughDronehost)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(engineAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(dronehostWritingFile)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(engineWritingFile)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&reporter](const char* host, const char* engine, const char* what,
                           double goal) {
    const auto h = reporter.times.find(host);
    const auto e = reporter.times.find(engine);
    if (h != reporter.times.end() && e != reporter.times.end() && e->second > 0)
      std::printf("%s: %.3f (goal at most %.2f)\n", what, h->second / e->second, goal);
  };
  ratio("throughDronehost", "engineAlone", "dronehost / engine alone, in memory", 1.10);
  ratio("dronehostWritingFile/24", "engineWritingFile/24", "dronehost / engine alone, writing s24",
        1.20);
  std::printf("(floats: dronehost %.1f ms, the engine through libsndfile %.1f ms)\n",
              reporter.times["dronehostWritingFile/32"], reporter.times["engineWritingFile/32"]);
  benchmark::Shutdown();
  return 0;
}
