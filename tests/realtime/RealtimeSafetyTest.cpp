// SPDX-License-Identifier: ISC
// The render thread of every component, once warmed up, allocates nothing, frees nothing, waits
// on no lock and opens no file, also while the main thread changes parameters, selects factory
// presets, restores saved states and attaches sound files (WAVE and AIFF files, built-in
// samples) to the strings. Counted by the probe that replaces the allocator, the lock calls and
// the file opens of this executable (RealtimeProbe.h).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/realtime/InProcessComponent.h"
#include "tests/realtime/RealtimeProbe.h"
#include "tests/realtime/UserSoundFiles.h"
#include "platform/corefoundation/cf/Bundle.h"

namespace inprocess {
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
}  // namespace inprocess

namespace {

constexpr uint32_t kFrames = 512;
constexpr int kWarmUpBlocks = 200;
// The measured window lasts at least this many blocks and this many changes of the main thread.
constexpr long kMeasuredBlocks = 6000;
constexpr long kMeasuredChanges = 400;
constexpr long kMaxMeasuredBlocks = 2000000;

// Keeps the optimiser from pairing away an allocation with its free (compilers may elide both).
void escape(void* pointer) { asm volatile("" : : "g"(pointer) : "memory"); }

// Render thread: one block, with what the test asks of its samples.
struct RenderedBlocks {
  OSStatus render(inprocess::Component& unit) {
    AudioBufferList output;
    const OSStatus status = unit.render(kFrames, output);
    if (status != noErr) return status;
    bool silent = true;
    for (uint32_t c = 0; c < 2; ++c) {
      const float* samples = output.channel(c);
      for (uint32_t i = 0; i < kFrames; ++i) {
        finite = finite && std::isfinite(samples[i]);
        silent = silent && samples[i] == 0.0f;
      }
    }
    if (!silent) ++sounding;
    return noErr;
  }

  bool finite = true;
  long sounding = 0;
};

}  // namespace

class RealtimeSafety : public testing::TestWithParam<inprocess::Kind> {
protected:
  static void SetUpTestSuite() {
    // As a host registers the bundle: its built-in samples are then found.
    cf::Bundle::open(DRONES_TEST_BUNDLE_DIR);
  }
};

TEST_P(RealtimeSafety, RenderThreadAllocatesNothingAndTakesNoLockWhileTheMainThreadChangesAll) {
  const inprocess::Kind& kind = GetParam();
  fixtures::TempDir dir;
  const std::vector<std::string> files = inprocess::userSoundFiles(dir, 30000);
  ASSERT_FALSE(files.empty());
  inprocess::Component unit(kind, 48000.0, kFrames);
  ASSERT_EQ(unit.status, noErr);
  ASSERT_EQ(unit.selectPreset(0), noErr);
  const std::vector<std::pair<float, float>> ranges = unit.parameterRanges();
  ASSERT_FALSE(ranges.empty());
  const std::string stateFiles[5] = {files[0], files[3], files[6], files[files.size() - 6],
                                     files[files.size() - 2]};
  const cf::Value restorable = unit.stateWithFiles(stateFiles);
  SelectFileListener& engine = unit.engine();

  std::atomic<bool> measuring{false}, done{false};
  std::atomic<long> changesWhileMeasured{0};
  OSStatus renderStatus = noErr;
  RealtimeProbe::Counts counts;
  RenderedBlocks blocks;
  long measuredBlocks = 0;
  std::thread renderThread([&] {
    for (int b = 0; b < kWarmUpBlocks && renderStatus == noErr; ++b) renderStatus = blocks.render(unit);
    blocks.sounding = 0;
    measuring = true;
    RealtimeProbe::start();
    while (renderStatus == noErr && measuredBlocks < kMaxMeasuredBlocks &&
           (measuredBlocks < kMeasuredBlocks || changesWhileMeasured < kMeasuredChanges)) {
      renderStatus = blocks.render(unit);
      ++measuredBlocks;
    }
    counts = RealtimeProbe::stop();
    done = true;
  });

  // The main thread: changes at random until the render thread is through.
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<int> percent(0, 99), voice(0, 4);
  while (!done) {
    const int what = percent(rng);
    if (what < 45) {
      const auto id = static_cast<AudioUnitParameterID>(rng() % ranges.size());
      const auto [low, high] = ranges[id];
      const float value = std::uniform_real_distribution<float>(low, high)(rng);
      AudioUnitSetParameter(unit.unit, id, kAudioUnitScope_Global, 0, value, 0);
    } else if (what < 60) {
      unit.selectPreset(static_cast<int32_t>(rng() % static_cast<unsigned>(kind.presets)));
    } else if (what < 85) {
      engine.selectFile(voice(rng), files[rng() % files.size()]);
    } else if (what < 92) {
      engine.selectFileForAll(files[rng() % files.size()]);
    } else {
      unit.restore(restorable);
    }
    if (measuring) ++changesWhileMeasured;
  }
  renderThread.join();

  ASSERT_EQ(renderStatus, noErr);
  EXPECT_TRUE(blocks.finite);
  EXPECT_GE(changesWhileMeasured, kMeasuredChanges) << "after " << measuredBlocks << " blocks";
  EXPECT_GT(blocks.sounding, measuredBlocks / 10) << "the drone hardly sounded";
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.frees, 0u);
  EXPECT_EQ(counts.locks, 0u);
  EXPECT_EQ(counts.fileOpens, 0u);
}

INSTANTIATE_TEST_SUITE_P(AllComponents, RealtimeSafety, testing::ValuesIn(inprocess::kKinds),
                         [](const testing::TestParamInfo<inprocess::Kind>& p) {
                           return std::string(p.param.name);
                         });

// The probe itself: it sees what it must report, and only on the thread that started it.
TEST(RealtimeProbe, CountsOnTheStartingThreadOnly) {
  std::atomic<int> step{0};
  std::thread other([&step] {
    while (step.load() != 1) std::this_thread::yield();
    delete new std::string(100, 'x');
    std::mutex m;
    m.lock();
    m.unlock();
    step = 2;
  });
  RealtimeProbe::start();
  step = 1;
  while (step.load() != 2) std::this_thread::yield();
  EXPECT_TRUE(RealtimeProbe::stop().none());
  other.join();

  RealtimeProbe::start();
  auto* text = new std::string(100, 'x');
  escape(text);
  delete text;
  void* raw = std::malloc(10);
  escape(raw);
  raw = std::realloc(raw, 100);
  escape(raw);
  std::free(raw);
  std::mutex m;
  m.lock();
  m.unlock();
  std::FILE* f = std::fopen("/dev/null", "r");
  std::ifstream stream("/dev/null");
  const RealtimeProbe::Counts counts = RealtimeProbe::stop();
  if (f) std::fclose(f);
  EXPECT_GE(counts.allocations, 4u);  // the string and its text, malloc, realloc (and fopen's)
  EXPECT_GE(counts.frees, 3u);
  EXPECT_EQ(counts.locks, 1u);
  EXPECT_EQ(counts.fileOpens, 2u);
}
