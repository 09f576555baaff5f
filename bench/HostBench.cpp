// Sixty seconds of the tampura's factory program 0 at 48 kHz in blocks of 512: rendered by
// dronehost's session (the bundle loaded, the component opened and driven through its entry
// point) and by the engine's render function alone, on the same work. Prints the ratio of the
// two times; the host should add at most a tenth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DroneSession.h"
#include "HostOptions.h"
#include "Kelvaro.h"
#include "PluginVersion.h"
#include "RenderPath.h"
#include "BundleResourceLocator.h"
#include "cf/Bundle.h"

namespace {

constexpr int kRate = 48000;
constexpr uint32_t kBlock = 512;
constexpr double kSeconds = 60.0;
constexpr int32_t kEngineVersion = kPluginVersion;

void throughDronehost(benchmark::State& state) {
  dronehost::HostOptions options;
  options.bundle = DRONES_BUNDLE_DIR;
  options.rate = kRate;
  options.block = kBlock;
  options.duration = kSeconds;
  options.quiet = true;
  for (auto _ : state) {
    float sum = 0.0f;
    dronehost::renderDrone(options, [&sum](const float* l, const float* r, size_t n) {
      sum += l[n - 1] + r[0];
    });
    benchmark::DoNotOptimize(sum);
  }
}

void engineAlone(benchmark::State& state) {
  // The engine finds its built-in samples in the bundle, as the component does.
  cf::Bundle::open(DRONES_BUNDLE_DIR);
  const auto frames = static_cast<int64_t>(kSeconds * kRate);
  for (auto _ : state) {
    Kelvaro engine(kEngineVersion);
    engine.setResourceLocator(&bundleResourceLocator());
    engine.changeSampleRate(kRate);
    RenderPath path;
    path.initialize(engine, kBlock);
    engine.applyProgram(0);
    std::vector<float> left(kBlock), right(kBlock);
    float sum = 0.0f;
    bool sounded = false;
    for (int64_t done = 0; done < frames; done += kBlock) {
      const auto n = static_cast<uint32_t>(std::min<int64_t>(kBlock, frames - done));
      sounded = !path.renderInstrument(engine, left.data(), right.data(), n) || sounded;
      sum += left[n - 1] + right[0];
    }
    benchmark::DoNotOptimize(sum);
    if (!sounded) state.SkipWithError("the engine found no samples: silence is no comparison");
  }
}

// Keeps each run's time per iteration, to print the ratio once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) seconds[run.run_name.function_name] =
          run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

BENCHMARK(throughDronehost)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(engineAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto host = reporter.seconds.find("throughDronehost");
  const auto engine = reporter.seconds.find("engineAlone");
  if (host != reporter.seconds.end() && engine != reporter.seconds.end() && engine->second > 0)
    std::printf("dronehost / engine alone: %.3f (goal at most 1.10)\n",
                host->second / engine->second);
  benchmark::Shutdown();
  return 0;
}
