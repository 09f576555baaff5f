// SPDX-License-Identifier: ISC
// The LV2 plug-ins' run, once warmed up, allocates nothing, frees nothing, waits on no lock and
// opens no file, also while the host's control thread moves every control port (now and then
// far beyond its range) and the user chooses sound files, which arrive as patch:Set messages
// and load on the host's worker thread.
// The host here keeps to what an LV2 host does on its render thread: it copies the control
// values, forges the messages and passes worker jobs and answers through queues made up front.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lv2/DronePlugin.h"
#include "lv2/DronePluginKinds.h"
#include "lv2/DronesUris.h"
#include "engine/Kelvaro.h"
#include "tests/support/LV2UridMap.h"
#include "tests/realtime/MessageRing.h"
#include "engine/Miravel.h"
#include "params/ParameterInfoRecord.h"
#include "tests/realtime/RealtimeProbe.h"
#include "tests/realtime/UserSoundFiles.h"

namespace {

constexpr uint32_t kFrames = 256;
constexpr int kWarmUpBlocks = 200;
constexpr long kMeasuredBlocks = 6000;
constexpr long kMeasuredFileChoices = 100;
constexpr long kMaxMeasuredBlocks = 2000000;
constexpr uint32_t kAtomCapacity = 8192;

// Room for the largest message either way: a sound file to load, an install to answer.
using WorkerQueue =
    MessageRing<64, std::max(sizeof(SoundFileMessage), sizeof(DronePlugin<Kelvaro>::InstallMessage))>;

// A sound-file choice of the user: file index and slot in one word, -1 for none.
int packChoice(size_t file, int slot) { return static_cast<int>(file) * kSoundFileSlots + slot; }

template <class Engine>
class RunCheck {
public:
  RunCheck(const DronePluginKind& kind, std::vector<std::string> fileNames)
      : files(std::move(fileNames)), layout(DronePortLayout::of(kind)) {
    const LV2_Feature mapF{LV2_URID__map, &urids.mapFeature};
    const LV2_Feature unmapF{LV2_URID__unmap, &urids.unmapFeature};
    const LV2_Feature scheduleF{LV2_WORKER__schedule, &schedule};
    const LV2_Feature* features[] = {&mapF, &unmapF, &scheduleF, nullptr};
    const std::optional<HostFeatures> host = HostFeatures::from(features);
    if (!host) return;
    // The bundle path a host gives: the built-in samples are found in it.
    plugin = std::make_unique<DronePlugin<Engine>>(kind, 48000.0, *host, DRONES_TEST_BUNDLE_DIR);
    // As a host loads the first factory preset: its values on the ports, its sound files.
    plugin->engine.applyProgram(0);

    lv2_atom_forge_init(&forge, &urids.mapFeature);
    patchSet = urids.map(LV2_PATCH__Set);
    patchProperty = urids.map(LV2_PATCH__property);
    patchValue = urids.map(LV2_PATCH__value);
    midiEvent = urids.map(LV2_MIDI__MidiEvent);
    timePosition = urids.map(LV2_TIME__Position);
    timeBeatsPerMinute = urids.map(LV2_TIME__beatsPerMinute);
    timeSpeed = urids.map(LV2_TIME__speed);
    timeBeat = urids.map(LV2_TIME__beat);
    for (int slot = 0; slot < kSoundFileSlots; ++slot) {
      slotKeys[slot] = urids.map(
          drones_uris::soundFileParameter(plugin->engine.getStringFileKey(slot)).c_str());
    }
    controls.resize(layout.parameterCount);
    pending = std::make_unique<std::atomic<float>[]>(layout.parameterCount);
    for (uint32_t i = 0; i < layout.parameterCount; ++i) {
      controls[i] = plugin->engine.getParameter(static_cast<int32_t>(i));
      pending[i] = controls[i];
      plugin->connectPort(i, &controls[i]);
    }
    if (layout.tampura) plugin->connectPort(layout.tempoSync(), &tempoSync);
    plugin->connectPort(layout.enabled(), &enabled);
    plugin->connectPort(layout.control(), control);
    plugin->connectPort(layout.notify(), notify);
    plugin->connectPort(layout.outLeft(), outLeft);
    plugin->connectPort(layout.outRight(), outRight);
    if (layout.effect) {
      for (uint32_t i = 0; i < kFrames; ++i) inLeft[i] = inRight[i] = 0.01f * static_cast<float>(i % 5);
      plugin->connectPort(layout.inLeft(), inLeft);
      plugin->connectPort(layout.inRight(), inRight);
    }
    plugin->activate();
  }

  bool ok() const { return plugin != nullptr; }

  // Worker thread: runs the jobs until told to stop.
  void workUntil(const std::atomic<bool>& stop) {
    while (!stop) {
      const bool worked = jobs.pop([this](const void* data, uint32_t size) {
        plugin->work(respond, &answers, size, data);
      });
      if (!worked) std::this_thread::yield();
    }
  }

  // Render thread: one block as the host runs it.
  void runBlock() {
    for (uint32_t i = 0; i < layout.parameterCount; ++i) {
      controls[i] = pending[i].load(std::memory_order_relaxed);
    }
    lv2_atom_forge_set_buffer(&forge, control, kAtomCapacity);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    const int choice = choiceRequest.exchange(-1);
    if (choice >= 0) {
      const std::string& file = files[static_cast<size_t>(choice / kSoundFileSlots)];
      LV2_Atom_Forge_Frame object;
      lv2_atom_forge_frame_time(&forge, 0);
      lv2_atom_forge_object(&forge, &object, 0, patchSet);
      lv2_atom_forge_key(&forge, patchProperty);
      lv2_atom_forge_urid(&forge, slotKeys[choice % kSoundFileSlots]);
      lv2_atom_forge_key(&forge, patchValue);
      lv2_atom_forge_path(&forge, file.c_str(), static_cast<uint32_t>(file.size()));
      lv2_atom_forge_pop(&forge, &object);
    }
    // Now and then a MIDI note-on (Sa moves) or a program change (a preset, its files on the
    // worker; numbers beyond the presets too).
    if (++blocks % 7 == 0) {
      const auto step = static_cast<uint8_t>(blocks / 7);
      const uint8_t message[3] = {static_cast<uint8_t>(step % 2 ? 0x90 : 0xC0),
                                  static_cast<uint8_t>(step % 2 ? 30 + step % 40 : step % 17),
                                  100};
      lv2_atom_forge_frame_time(&forge, 0);
      lv2_atom_forge_atom(&forge, step % 2 ? 3 : 2, midiEvent);
      lv2_atom_forge_write(&forge, message, step % 2 ? 3 : 2);
    }
    // A bank select now and then, mostly back to bank 0, and the host's bypass switched.
    if (blocks % 11 == 0) {
      const uint8_t select[3] = {0xB0, static_cast<uint8_t>(blocks % 2 ? 0 : 32),
                                 static_cast<uint8_t>(blocks % 3 == 0 ? 1 : 0)};
      lv2_atom_forge_frame_time(&forge, 0);
      lv2_atom_forge_atom(&forge, 3, midiEvent);
      lv2_atom_forge_write(&forge, select, 3);
    }
    enabled = blocks % 60 < 50 ? 1.0f : 0.0f;
    // And the host's transport: tempo, rolling, and now and then a jump.
    if (blocks % 5 == 0) {
      LV2_Atom_Forge_Frame position;
      lv2_atom_forge_frame_time(&forge, 0);
      lv2_atom_forge_object(&forge, &position, 0, timePosition);
      lv2_atom_forge_key(&forge, timeBeatsPerMinute);
      lv2_atom_forge_float(&forge, 60.0f + static_cast<float>(blocks % 120));
      lv2_atom_forge_key(&forge, timeSpeed);
      lv2_atom_forge_float(&forge, blocks % 35 == 0 ? 0.0f : 1.0f);
      lv2_atom_forge_key(&forge, timeBeat);
      lv2_atom_forge_double(&forge, static_cast<double>(blocks % 97) * 0.37);
      lv2_atom_forge_pop(&forge, &position);
    }
    lv2_atom_forge_pop(&forge, &sequence);
    // The notification port: its capacity, for the plug-in to fill.
    reinterpret_cast<LV2_Atom*>(notify)->size = kAtomCapacity - sizeof(LV2_Atom);

    plugin->run(kFrames);
    bool silent = true;
    for (uint32_t i = 0; i < kFrames; ++i) {
      finite = finite && std::isfinite(outLeft[i]) && std::isfinite(outRight[i]);
      silent = silent && outLeft[i] == outLeftSilence(i) && outRight[i] == outLeftSilence(i);
    }
    if (!silent) ++sounding;
    while (answers.pop([this](const void* data, uint32_t size) { plugin->workResponse(size, data); })) {
      ++answered;
    }
  }

  const std::vector<std::string> files;
  const DronePortLayout layout;
  std::unique_ptr<DronePlugin<Engine>> plugin;
  std::unique_ptr<std::atomic<float>[]> pending;  // the control thread's values
  std::atomic<int> choiceRequest{-1};
  bool finite = true;
  long answered = 0;
  long sounding = 0;  // blocks with drone in them

private:
  // What the output holds without drone: silence, or an effect's input.
  float outLeftSilence(uint32_t i) const { return layout.effect ? inLeft[i] : 0.0f; }

  static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size,
                                   const void* data) {
    return static_cast<WorkerQueue*>(handle)->push(data, size) ? LV2_WORKER_SUCCESS
                                                               : LV2_WORKER_ERR_NO_SPACE;
  }

  LV2UridMap urids;
  WorkerQueue jobs, answers;
  LV2_Worker_Schedule schedule{&jobs, respond};
  LV2_Atom_Forge forge;
  LV2_URID patchSet = 0, patchProperty = 0, patchValue = 0, midiEvent = 0;
  LV2_URID timePosition = 0, timeBeatsPerMinute = 0, timeSpeed = 0, timeBeat = 0;
  long blocks = 0;
  float tempoSync = 1.0f;
  float enabled = 1.0f;
  LV2_URID slotKeys[kSoundFileSlots] = {};
  std::vector<float> controls;
  alignas(8) uint8_t control[kAtomCapacity];
  alignas(8) uint8_t notify[kAtomCapacity];
  float outLeft[kFrames], outRight[kFrames], inLeft[kFrames], inRight[kFrames];
};

// A value in the published range of parameter `index`; one time in ten, one far beyond any
// range, as a careless host may send.
template <class Engine>
float randomValue(int32_t index, std::mt19937& rng) {
  constexpr float kBeyond[] = {2147483648.0f, -2147483648.0f, 1e9f, -1e6f, 1e30f};
  if (rng() % 10 == 0) return kBeyond[rng() % std::size(kBeyond)];
  ParameterInfoRecord record;
  Engine::getParameterInfo(index, record);
  if ((record.kind & ParameterInfoRecord::kHasIntegerRange) != 0 &&
      (record.kind & ParameterInfoRecord::kSwitch) == 0) {
    return static_cast<float>(std::uniform_int_distribution<int32_t>(record.minimum, record.maximum)(rng));
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
}

template <class Engine>
void checkRun(const DronePluginKind& kind) {
  fixtures::TempDir dir;
  std::vector<std::string> files = inprocess::userSoundFiles(dir, 30000);
  ASSERT_FALSE(files.empty());
  files.pop_back();  // the empty name is no path: the plug-in ignores it before the worker
  RunCheck<Engine> check(kind, files);
  ASSERT_TRUE(check.ok());

  std::atomic<bool> measuring{false}, done{false}, stopWorker{false};
  std::atomic<long> choicesWhileMeasured{0};
  RealtimeProbe::Counts counts;
  long measuredBlocks = 0;
  std::thread worker([&] { check.workUntil(stopWorker); });
  std::thread render([&] {
    for (int b = 0; b < kWarmUpBlocks; ++b) check.runBlock();
    check.sounding = 0;
    measuring = true;
    RealtimeProbe::start();
    while (measuredBlocks < kMaxMeasuredBlocks &&
           (measuredBlocks < kMeasuredBlocks || choicesWhileMeasured < kMeasuredFileChoices)) {
      check.runBlock();
      ++measuredBlocks;
    }
    counts = RealtimeProbe::stop();
    done = true;
  });

  // The control thread and the user.
  std::mt19937 rng(1218);
  std::uniform_int_distribution<int> percent(0, 99);
  while (!done) {
    if (percent(rng) < 70) {
      const auto index = static_cast<int32_t>(rng() % check.layout.parameterCount);
      check.pending[static_cast<size_t>(index)] = randomValue<Engine>(index, rng);
    } else {
      int expected = -1;
      const int choice = packChoice(rng() % files.size(), static_cast<int>(rng() % kSoundFileSlots));
      if (check.choiceRequest.compare_exchange_strong(expected, choice) && measuring) {
        ++choicesWhileMeasured;
      }
    }
    std::this_thread::yield();
  }
  render.join();
  stopWorker = true;
  worker.join();

  EXPECT_TRUE(check.finite);
  EXPECT_GE(choicesWhileMeasured, kMeasuredFileChoices) << "after " << measuredBlocks << " blocks";
  EXPECT_GT(check.answered, 0) << "the worker never answered";
  EXPECT_GT(check.sounding, measuredBlocks / 10) << "the drone hardly sounded";
  EXPECT_EQ(counts.allocations, 0u);
  EXPECT_EQ(counts.frees, 0u);
  EXPECT_EQ(counts.locks, 0u);
  EXPECT_EQ(counts.fileOpens, 0u);
}

}  // namespace

class LV2RunSafety : public testing::TestWithParam<const char*> {};

TEST_P(LV2RunSafety, RunAllocatesNothingAndTakesNoLockWhileControlsAndSoundFilesChange) {
  const DronePluginKind* kind = findDronePluginKind(GetParam());
  ASSERT_NE(kind, nullptr);
  if (kind->family == DroneFamily::Tampura) {
    checkRun<Kelvaro>(*kind);
  } else {
    checkRun<Miravel>(*kind);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPlugins, LV2RunSafety,
                         testing::Values(drones_uris::kKelvaro, drones_uris::kKelvaroEffect,
                                         drones_uris::kMiravel, drones_uris::kMiravelEffect),
                         [](const testing::TestParamInfo<const char*>& p) {
                           std::string name = findDronePluginKind(p.param)->fileStem;
                           std::erase(name, '-');
                           return name;
                         });
