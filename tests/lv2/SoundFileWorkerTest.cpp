// SPDX-License-Identifier: ISC
// The plug-in's sound files through its worker: the file is decoded once on the worker, the
// voice takes it only in the answer on the render thread, and the record it replaced goes back
// to the worker to be freed.
#include <gtest/gtest.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstring>
#include <string>
#include <vector>

#include "samples/AudioResource.h"
#include "lv2/DronePlugin.h"
#include "lv2/DronePluginKinds.h"
#include "engine/Kelvaro.h"
#include "tests/support/LV2UridMap.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// A worker that only keeps what it is given: the test passes the jobs and answers on.
struct Mailbox {
  std::vector<std::vector<uint8_t>> messages;
  static LV2_Worker_Status put(void* handle, uint32_t size, const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<Mailbox*>(handle)->messages.emplace_back(bytes, bytes + size);
    return LV2_WORKER_SUCCESS;
  }
};

struct WorkerRig {
  LV2UridMap urids;
  Mailbox jobs, answers;
  LV2_Worker_Schedule schedule{&jobs, [](LV2_Worker_Schedule_Handle h, uint32_t size,
                                         const void* data) { return Mailbox::put(h, size, data); }};
  std::unique_ptr<DronePlugin<Kelvaro>> plugin;

  WorkerRig() {
    const LV2_Feature mapF{LV2_URID__map, &urids.mapFeature};
    const LV2_Feature unmapF{LV2_URID__unmap, &urids.unmapFeature};
    const LV2_Feature scheduleF{LV2_WORKER__schedule, &schedule};
    const LV2_Feature* features[] = {&mapF, &unmapF, &scheduleF, nullptr};
    plugin = std::make_unique<DronePlugin<Kelvaro>>(*findDronePluginKind("urn:ovnr:drones:kelvaro"),
                                                    48000.0, *HostFeatures::from(features));
  }

  // The worker's half of a user's choice; its answer is kept, not yet delivered.
  void work(uint32_t slot, const std::string& path) {
    SoundFileMessage job;
    ASSERT_TRUE(job.set(SoundFileMessage::UserChoice, slot, path));
    ASSERT_EQ(plugin->work(Mailbox::put, &answers, job.wireSize(), &job), LV2_WORKER_SUCCESS);
  }
  void deliverAnswers() {
    for (const auto& a : answers.messages) {
      EXPECT_EQ(plugin->workResponse(static_cast<uint32_t>(a.size()), a.data()),
                LV2_WORKER_SUCCESS);
    }
    answers.messages.clear();
  }
};

}  // namespace

TEST(LV2SoundFileWorker, TheWorkerDecodesOnceAndTheAnswerInstalls) {
  fixtures::TempDir dir;
  const std::string path = dir.file("a.wav");
  fixtures::Pcm pcm{1, 16, {}};
  for (int i = 0; i < 3000; ++i) pcm.samples.push_back(i % 2000);
  ASSERT_TRUE(fixtures::waveFile(pcm).save(path));
  WorkerRig rig;
  const AudioData* before = rig.plugin->engine.voices[1].playback.sample.get();

  const uint64_t decodes = AudioResource::decodeCount();
  rig.work(1, path);
  EXPECT_EQ(AudioResource::decodeCount(), decodes + 1);
  // Decoded, but no voice touched yet: the install waits for the render thread.
  EXPECT_EQ(rig.plugin->engine.voices[1].playback.sample.get(), before);
  rig.deliverAnswers();
  const AudioData* now = rig.plugin->engine.voices[1].playback.sample.get();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->path, path);
  EXPECT_EQ(rig.plugin->engine.getStringFileName(1), path);

  // A refused file: decoded once too, and the slot keeps its file.
  rig.work(1, dir.file("missing.wav"));
  EXPECT_EQ(AudioResource::decodeCount(), decodes + 2);
  rig.deliverAnswers();
  EXPECT_EQ(rig.plugin->engine.voices[1].playback.sample.get(), now);
}

TEST(LV2SoundFileWorker, TheReplacedRecordIsFreedOnTheWorkerAfterItsInstall) {
  fixtures::TempDir dir;
  WorkerRig rig;
  std::vector<std::string> paths;
  for (const char* name : {"a.wav", "b.wav"}) {
    paths.push_back(dir.file(name));
    ASSERT_TRUE(fixtures::waveFile(fixtures::Pcm{1, 16, std::vector<int32_t>(500, 7)})
                    .save(paths.back()));
  }
  rig.work(0, paths[0]);
  rig.deliverAnswers();
  rig.work(0, paths[1]);  // releases a.wav's record: kept until b.wav is installed
  rig.plugin->run(0);
  EXPECT_TRUE(rig.jobs.messages.empty()) << "nothing to free before the install";
  rig.deliverAnswers();
  rig.plugin->run(0);
  ASSERT_EQ(rig.jobs.messages.size(), 1u);  // the free job, for the worker
  const auto& job = rig.jobs.messages.front();
  EXPECT_EQ(rig.plugin->work(Mailbox::put, &rig.answers, static_cast<uint32_t>(job.size()),
                             job.data()),
            LV2_WORKER_SUCCESS);
  EXPECT_TRUE(rig.answers.messages.empty());
  EXPECT_EQ(rig.plugin->engine.voices[0].playback.sample.get()->path, paths[1]);
}
