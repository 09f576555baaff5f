// SPDX-License-Identifier: ISC
// Creating a host view as a host does (the component open, the view made in an offscreen window
// inside a host pane) and closing it again, for each of the four components; and the first draw
// of the whole panel that the view's timer makes a second after creation. A view should be made
// in a few milliseconds, so that its first draw lands within a few hundredths of a second of
// the second the timer waits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "platform/corefoundation/cf/Bundle.h"
#include "tests/views/ShownView.h"
#include "views/KelvaroAUView.h"
#include "views/KelvaroEffectAUView.h"
#include "views/MiravelAUView.h"
#include "views/MiravelEffectAUView.h"

namespace {

using namespace views_test;

template <class View>
void createView(benchmark::State& state, const ComponentKind& kind) {
  const Opened unit = openUnit(kind);
  for (auto _ : state) {
    const ShownView<View> shown(kind, unit.instance);
    if (shown.created != noErr || shown.view().getEditor() == nullptr) {
      state.SkipWithError("the view made no editor");
      break;
    }
  }
}

template <class View>
void firstDraw(benchmark::State& state, const ComponentKind& kind) {
  const Opened unit = openUnit(kind);
  for (auto _ : state) {
    state.PauseTiming();
    {
      const ShownView<View> shown(kind, unit.instance);
      advance(0.999);
      state.ResumeTiming();
      advance(0.002);  // the first tick: the whole panel
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

// The first view a process makes, as a host meets it: the pictures and fonts are found and
// read here once. Prints milliseconds from the creation's start to its end and to the end of
// the first tick's draw.
template <class View>
void printFirstCreation(const ComponentKind& kind) {
  using Clock = std::chrono::steady_clock;
  const Opened unit = openUnit(kind);
  const Clock::time_point start = Clock::now();
  const ShownView<View> shown(kind, unit.instance);
  const Clock::time_point made = Clock::now();
  advance(View::kTimerDelay + 0.001);
  const Clock::time_point drawn = Clock::now();
  const auto ms = [start](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
  };
  std::printf("first %s view: created in %.2f ms, first tick drawn %.2f ms after its start "
              "(plus the timer's %.0f s)\n",
              kind.name, ms(made), ms(drawn), View::kTimerDelay);
}

}  // namespace

int main(int argc, char** argv) {
  // The views find their pictures in the built bundle; the main loop runs on its manual clock.
  if (cf::Bundle::open(DRONES_BUNDLE_DIR) == nullptr) return 1;
  EventLoop::main().advance(0.0);
  printFirstCreation<KelvaroAUView>(kTampura);
  printFirstCreation<MiravelAUView>(kShruti);
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("create/tampura", createView<KelvaroAUView>, kTampura)->Unit(ms);
  benchmark::RegisterBenchmark("create/tampura_effect", createView<KelvaroEffectAUView>,
                               kTampuraEffect)->Unit(ms);
  benchmark::RegisterBenchmark("create/shruti", createView<MiravelAUView>, kShruti)->Unit(ms);
  benchmark::RegisterBenchmark("create/shruti_effect", createView<MiravelEffectAUView>,
                               kShrutiEffect)->Unit(ms);
  benchmark::RegisterBenchmark("first_draw/tampura", firstDraw<KelvaroAUView>, kTampura)->Unit(ms);
  benchmark::RegisterBenchmark("first_draw/shruti", firstDraw<MiravelAUView>, kShruti)->Unit(ms);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
