// SPDX-License-Identifier: ISC
// One thread renders blocks without pause while another changes everything a user or a host can
// change: sound files (the same file on several strings, a missing file, switching back and forth
// so records unload and reload), programs, parameters by index, switches, levels, pitches,
// tunings, quality, gaps, speed and fuzz. Run under ThreadSanitizer it proves the lock-free hand-over; in every build it checks
// that the output stays finite and nothing crashes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "PluginVersion.h"
#include "engine/RenderPath.h"
#include "samples/FolderResourceLocator.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/SpcmiFixtures.h"
#include "tests/support/TempDir.h"

namespace {

constexpr long kBlocks = 40000;
constexpr long kChanges = 20000;

// Sound files of a few lengths and layouts, plus names that cannot be loaded.
std::vector<std::string> writeSoundFiles(const fixtures::TempDir& dir) {
  std::vector<std::string> names;
  const int lengths[] = {300, 5000, 20000};
  for (int channels = 1; channels <= 2; ++channels) {
    for (int frames : lengths) {
      fixtures::Pcm pcm{channels, 16, {}};
      for (int i = 0; i < frames * channels; ++i)
        pcm.samples.push_back(static_cast<int32_t>(12000 * std::sin(0.05 * i)));
      const std::string path =
          dir.file("s" + std::to_string(channels) + "-" + std::to_string(frames) + ".wav");
      if (!fixtures::waveFile(pcm).save(path)) return {};
      names.push_back(path);
    }
  }
  names.push_back(dir.file("missing.wav"));
  names.push_back("");
  return names;
}

// The changes both engines take; `more` adds the engine's own.
template <class Engine, class More>
void changeAtRandom(Engine& engine, const std::vector<std::string>& files, std::mt19937& rng,
                    More&& more) {
  std::uniform_int_distribution<int> pick(0, 99), voice(0, 4);
  const std::string& file = files[rng() % files.size()];
  const int what = pick(rng);
  if (what < 25) engine.selectFile(voice(rng), file);
  else if (what < 30) engine.selectFileForAll(file);
  else if (what < 45) engine.setOn(voice(rng), pick(rng) < 70);
  else if (what < 55) engine.setFader(voice(rng), static_cast<float>(pick(rng)) * 0.01f);
  else if (what < 60) engine.setGeneralLevel(static_cast<float>(pick(rng)) * 0.02f);
  else if (what < 68) engine.setSemitones(voice(rng), pick(rng) % 25 - 12);
  else if (what < 72) engine.setCents(voice(rng), pick(rng) - 50);
  else if (what < 76) engine.setGeneralSemitones(pick(rng) % 13 - 6);
  else if (what < 78) engine.setGeneralTenths(pick(rng) - 50);
  else if (what < 82) engine.setQuality(pick(rng) % 4);
  else if (what < 84) engine.applyProgram(static_cast<int32_t>(rng() % 16));
  else if (what < 86) engine.setParameter(pick(rng) % 45, static_cast<float>(pick(rng)) - 20.0f);
  else more(what);
}

struct StressResult {
  long blocks = 0;
  long soundingBlocks = 0;
  long nonFinite = 0;
};

// Renders blocks without pause (switching between two block sizes now and then) while `change`
// runs on this thread, until at least kBlocks blocks and kChanges changes have been made.
template <class Engine, class Change>
StressResult renderWhileChanging(Engine& engine, Change&& change) {
  RenderPath path;
  path.initialize(engine, 64);
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  StressResult result;
  std::thread render([&] {
    std::vector<float> left(128), right(128);
    for (long b = 0; !stop.load(); ++b) {
      const uint32_t frames = (b / 5000) % 2 ? 128 : 64;
      if (!path.renderInstrument(engine, left.data(), right.data(), frames)) {
        ++result.soundingBlocks;
      }
      for (uint32_t i = 0; i < frames; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) ++result.nonFinite;
      }
      blocks.store(b + 1);
    }
  });
  for (long changes = 0; changes < kChanges || blocks.load() < kBlocks; ++changes) change();
  stop = true;
  render.join();
  result.blocks = blocks.load();
  return result;
}

}  // namespace

TEST(EngineStress, TampuraSurvivesChangesDuringRender) {
  fixtures::TempDir dir;
  const auto files = writeSoundFiles(dir);
  ASSERT_FALSE(files.empty());
  Kelvaro engine(kPluginVersion);
  engine.changeSampleRate(48000.0);
  std::mt19937 rng(1234);
  const StressResult r = renderWhileChanging(engine, [&] {
    changeAtRandom(engine, files, rng, [&](int what) {
      std::uniform_int_distribution<int> voice(0, 4);
      if (what < 90) engine.setNoteLength(voice(rng), 20 + static_cast<int>(rng() % 400));
      else if (what < 95) engine.setSpeed(25 + static_cast<int>(rng() % 276));
      else engine.setFuzz(static_cast<float>(rng() % 100) * 0.01f);
    });
  });
  EXPECT_EQ(r.nonFinite, 0);
  EXPECT_GE(r.blocks, kBlocks);
  EXPECT_GT(r.soundingBlocks, 0);
}

TEST(EngineStress, ShrutiSurvivesChangesDuringRender) {
  fixtures::TempDir dir;
  const auto files = writeSoundFiles(dir);
  ASSERT_FALSE(files.empty());
  // A built-in set of three zones as well, so retunes move voices between zones and the bellows
  // blows while everything changes.
  for (const auto& [name, rate] : {std::pair{"reed", "44100"}, {"reed~1", "88200"},
                                   {"reed~2", "62366.5"}}) {
    fixtures::SpcmiHeader h;
    h.rate = rate;
    h.frames = 3000;
    std::vector<int32_t> values;
    for (int i = 0; i < 2 * h.frames; ++i)
      values.push_back(static_cast<int32_t>(9000 * std::sin(0.03 * i)));
    ASSERT_TRUE(fixtures::spcmiFile(h, fixtures::spcmiIntSamples(2, values))
                    .save(dir.file(std::string(name) + ".spcmi")));
  }
  const FolderResourceLocator builtIn({dir.path.string()});
  std::vector<std::string> names = files;
  names.insert(names.end(), 3, "::reed");
  Miravel engine(kPluginVersion);
  engine.setResourceLocator(&builtIn);
  engine.changeSampleRate(44100.0);
  ASSERT_TRUE(engine.selectFile(0, "::reed"));
  ASSERT_EQ(engine.soundFiles.find("::reed")->data->zones.size(), 2u);
  std::mt19937 rng(4321);
  const StressResult r = renderWhileChanging(engine, [&] {
    changeAtRandom(engine, names, rng, [](int) {});
  });
  EXPECT_EQ(r.nonFinite, 0);
  EXPECT_GE(r.blocks, kBlocks);
  EXPECT_GT(r.soundingBlocks, 0);
}
