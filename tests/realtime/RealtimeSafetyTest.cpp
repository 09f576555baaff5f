// The render thread of every component, once warmed up, allocates nothing, frees nothing, waits
// on no lock and opens no file, also while the main thread changes parameters, selects factory
// presets, restores saved states and attaches sound files (WAVE files and built-in samples) to
// the strings. Counted by the probe that replaces the allocator, the lock calls and the file
// opens of this executable (RealtimeProbe.h).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KelvaroAU.h"
#include "KelvaroEffectAU.h"
#include "MiravelAU.h"
#include "MiravelEffectAU.h"
#include "RealtimeProbe.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UnitPropertyCalls.h"
#include "au/AudioUnitParameterInfo.h"
#include "au/StreamFormat.h"
#include "cf/Bundle.h"

namespace {

constexpr uint32_t kFrames = 512;
constexpr int kWarmUpBlocks = 200;
// The measured window lasts at least this many blocks and this many changes of the main thread.
constexpr long kMeasuredBlocks = 6000;
constexpr long kMeasuredChanges = 400;
constexpr long kMaxMeasuredBlocks = 2000000;

struct Component {
  const char* name;
  ComponentEntryFunction entry;
  OSType type;
  OSType subtype;
  int32_t presets;
};

const Component kComponents[] = {
    {"Kelvaro", KelvaroAUEntry, kAudioUnitType_MusicDevice, fourCharCode("kvin"), 14},
    {"KelvaroEffect", KelvaroEffectAUEntry, kAudioUnitType_Effect, fourCharCode("kvfx"), 14},
    {"Miravel", MiravelAUEntry, kAudioUnitType_MusicDevice, fourCharCode("mvin"), 8},
    {"MiravelEffect", MiravelEffectAUEntry, kAudioUnitType_Effect, fourCharCode("mvfx"), 8},
};

void PrintTo(const Component& c, std::ostream* out) { *out << c.name; }

// The effects' input, made on the render thread: it must not allocate either.
OSStatus quietInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                    uint32_t frames, AudioBufferList* data) {
  for (uint32_t c = 0; c < data->numberBuffers; ++c) {
    float* out = data->channel(c);
    for (uint32_t i = 0; i < frames; ++i) out[i] = 0.01f * static_cast<float>(i % 7);
  }
  return noErr;
}

// The sound files a user may choose: WAVE files of a few layouts (written here), the built-in
// samples of both families, a file that is not there and the empty name.
std::vector<std::string> soundFiles(const fixtures::TempDir& dir) {
  std::vector<std::string> names;
  for (int channels = 1; channels <= 2; ++channels) {
    for (int bits : {16, 24}) {
      for (int frames : {400, 30000}) {
        fixtures::Pcm pcm{channels, bits, {}};
        const double peak = bits == 16 ? 12000.0 : 3000000.0;
        for (int i = 0; i < frames * channels; ++i) {
          pcm.samples.push_back(static_cast<int32_t>(peak * std::sin(0.02 * i)));
        }
        const std::string path = dir.file("s" + std::to_string(channels) + "-" +
                                          std::to_string(bits) + "-" + std::to_string(frames) +
                                          ".wav");
        if (!fixtures::waveFile(pcm, 44100).save(path)) return {};
        names.push_back(path);
      }
    }
  }
  for (const char* builtIn : {"::Pancham-20040724-Sa", "::Pancham-20040724-SaSoft",
                              "::Note-Acc-3-E-440", "::Note-Acc-3-G-440"}) {
    names.push_back(builtIn);
  }
  names.push_back(dir.file("missing.wav"));
  names.push_back("");
  return names;
}

// One component opened in process, at 48 kHz with kFrames per slice, initialized.
class OpenedUnit : public UnitPropertyCalls {
public:
  explicit OpenedUnit(const Component& c) {
    status = OpenAComponent(c.entry, {c.type, c.subtype, fourCharCode("Ovnr"), 0, 0}, &unit);
    if (status != noErr) return;
    const StreamFormat stereo = StreamFormat::canonical(48000.0, 2);
    status = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, stereo);
    if (status == noErr && c.type == kAudioUnitType_Effect) {
      status = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, stereo);
      if (status == noErr) {
        status = set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                     AURenderCallbackStruct{quietInput, nullptr});
      }
    }
    if (status == noErr) status = setMaxFrames(kFrames);
    if (status == noErr) status = selectPreset(0);
    if (status == noErr) status = AudioUnitInitialize(unit);
  }
  ~OpenedUnit() {
    if (unit) CloseComponent(unit);
  }
  OpenedUnit(const OpenedUnit&) = delete;
  OpenedUnit& operator=(const OpenedUnit&) = delete;

  OSStatus selectPreset(int32_t number) {
    AUPreset preset;
    preset.presetNumber = number;
    return set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, preset);
  }

  // Render thread. The unit's own output buffers.
  OSStatus render() {
    AudioBufferList output;
    output.numberBuffers = 2;
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp time;
    time.flags = kAudioTimeStampSampleTimeValid;
    time.sampleTime = sampleTime;
    sampleTime += kFrames;
    const OSStatus result = AudioUnitRender(unit, &flags, &time, 0, kFrames, &output);
    if (result == noErr) {
      bool silent = true;
      for (uint32_t c = 0; c < 2; ++c) {
        const float* samples = output.channel(c);
        for (uint32_t i = 0; i < kFrames; ++i) {
          finite = finite && std::isfinite(samples[i]);
          silent = silent && samples[i] == 0.0f;
        }
      }
      if (!silent) ++soundingBlocks;
    }
    return result;
  }

  SelectFileListener& engine(const Component& c) {
    if (c.presets == 14) return KelvaroInstanceRegistry::find(unit)->engine;
    return MiravelInstanceRegistry::find(unit)->engine;
  }

  OSStatus status = -1;
  double sampleTime = 0.0;
  bool finite = true;
  long soundingBlocks = 0;
};

struct ParameterRange {
  AudioUnitParameterID id;
  float minimum;
  float maximum;
};

std::vector<ParameterRange> parameterRanges(OpenedUnit& unit) {
  std::vector<ParameterRange> ranges;
  for (AudioUnitParameterID id = 0;; ++id) {
    AudioUnitParameterInfo info;
    if (unit.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, info) != noErr) break;
    ranges.push_back({id, info.minValue, info.maxValue});
  }
  return ranges;
}

// The state of the unit with `files` in its sound-file slots, as a host restores it.
cf::Value stateWithFiles(OpenedUnit& unit, const Component& c, const std::vector<std::string>& files) {
  cf::Value state;
  unit.get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state);
  std::string lines("STRING_COUNT=5", sizeof "STRING_COUNT=5");
  for (size_t slot = 0; slot < 5; ++slot) {
    lines += std::string(c.presets == 14 ? "" : "MV_") + "STRING_FILE_" +
             std::to_string(slot + 1) + "=" + files[(slot * 3) % files.size()];
    lines += '\0';
  }
  return cf::Value(state.dictionary()->with(*cf::String::fromASCII("vstdata"),
                                            cf::Value(cf::Data(lines.data(), lines.size()))));
}

}  // namespace

class RealtimeSafety : public testing::TestWithParam<Component> {
protected:
  static void SetUpTestSuite() {
    // As a host registers the bundle: its built-in samples are then found.
    cf::Bundle::open(DRONES_TEST_BUNDLE_DIR);
  }
};

TEST_P(RealtimeSafety, RenderThreadAllocatesNothingAndTakesNoLockWhileTheMainThreadChangesAll) {
  const Component& c = GetParam();
  fixtures::TempDir dir;
  const std::vector<std::string> files = soundFiles(dir);
  ASSERT_FALSE(files.empty());
  OpenedUnit unit(c);
  ASSERT_EQ(unit.status, noErr);
  const std::vector<ParameterRange> ranges = parameterRanges(unit);
  ASSERT_FALSE(ranges.empty());
  const cf::Value restorable = stateWithFiles(unit, c, files);
  SelectFileListener& engine = unit.engine(c);

  std::atomic<bool> measuring{false}, done{false};
  std::atomic<long> changesWhileMeasured{0};
  OSStatus renderStatus = noErr;
  RealtimeProbe::Counts counts;
  long measuredBlocks = 0;
  std::thread renderThread([&] {
    for (int b = 0; b < kWarmUpBlocks && renderStatus == noErr; ++b) renderStatus = unit.render();
    const long soundingBefore = unit.soundingBlocks;
    measuring = true;
    RealtimeProbe::start();
    while (renderStatus == noErr && measuredBlocks < kMaxMeasuredBlocks &&
           (measuredBlocks < kMeasuredBlocks || changesWhileMeasured < kMeasuredChanges)) {
      renderStatus = unit.render();
      ++measuredBlocks;
    }
    counts = RealtimeProbe::stop();
    unit.soundingBlocks -= soundingBefore;
    done = true;
  });

  // The main thread: changes at random until the render thread is through.
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<int> percent(0, 99), voice(0, 4);
  while (!done) {
    const int what = percent(rng);
    if (what < 45) {
      const ParameterRange& r = ranges[rng() % ranges.size()];
      const float value = std::uniform_real_distribution<float>(r.minimum, r.maximum)(rng);
      AudioUnitSetParameter(unit.unit, r.id, kAudioUnitScope_Global, 0, value, 0);
    } else if (what < 60) {
      unit.selectPreset(static_cast<int32_t>(rng() % static_cast<unsigned>(c.presets)));
    } else if (what < 85) {
      engine.selectFile(voice(rng), files[rng() % files.size()]);
    } else if (what < 92) {
      engine.selectFileForAll(files[rng() % files.size()]);
    } else {
      unit.set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, restorable);
    }
    if (measuring) ++changesWhileMeasured;
  }
  renderThread.join();

  ASSERT_EQ(renderStatus, noErr);
  EXPECT_TRUE(unit.finite);
  EXPECT_GE(changesWhileMeasured, kMeasuredChanges) << "after " << measuredBlocks << " blocks";
  EXPECT_GT(unit.soundingBlocks, measuredBlocks / 10) << "the drone hardly sounded";
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.frees, 0u);
  EXPECT_EQ(counts.locks, 0u);
  EXPECT_EQ(counts.fileOpens, 0u);
}

INSTANTIATE_TEST_SUITE_P(AllComponents, RealtimeSafety, testing::ValuesIn(kComponents),
                         [](const testing::TestParamInfo<Component>& p) {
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
  delete new std::string(100, 'x');
  void* raw = std::malloc(10);
  raw = std::realloc(raw, 100);
  std::free(raw);
  std::mutex m;
  m.lock();
  m.unlock();
  std::FILE* f = std::fopen("/dev/null", "r");
  const RealtimeProbe::Counts counts = RealtimeProbe::stop();
  if (f) std::fclose(f);
  EXPECT_GE(counts.allocations, 4u);  // the string and its text, malloc, realloc (and fopen's)
  EXPECT_GE(counts.frees, 3u);
  EXPECT_EQ(counts.locks, 1u);
  EXPECT_EQ(counts.fileOpens, 1u);
}
