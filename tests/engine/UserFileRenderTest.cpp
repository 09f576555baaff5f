// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderPath.h"
#include "PluginVersion.h"
#include "tests/support/SampleChecksum.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

// A user's sound file must render exactly as it always has while no voice is switched and no
// level or pitch moves: the checksums below were taken from renders of these fixtures before the
// built-in sets got their bellows and zones, their takes and their room, the switching fades and
// the level ramps.
namespace {

// A stereo 16-bit WAVE file of two detuned partials each, two seconds at 44.1 kHz, decaying.
std::string writeTone(const fixtures::TempDir& dir) {
  fixtures::Pcm pcm;
  pcm.channels = 2;
  for (int i = 0; i < 88200; ++i) {
    const double t = i / 44100.0, decay = std::exp(-t * 0.7);
    const double l = 0.5 * std::sin(2 * M_PI * 165.0 * t) + 0.2 * std::sin(2 * M_PI * 990.7 * t);
    const double r = 0.45 * std::sin(2 * M_PI * 165.3 * t) + 0.25 * std::sin(2 * M_PI * 1321 * t);
    pcm.samples.push_back(static_cast<int32_t>(std::lround(20000.0 * decay * l)));
    pcm.samples.push_back(static_cast<int32_t>(std::lround(20000.0 * decay * r)));
  }
  const std::string path = dir.file("tone.wav");
  EXPECT_TRUE(fixtures::waveFile(pcm).save(path));
  return path;
}

using Checksum = fixtures::SampleChecksum;

// Three seconds at 48 kHz in blocks of 512. (A retune glides over the block since pitches
// moved smoothly, so the voices hold their tuning here.)
template <class Engine>
uint64_t render(Engine& engine) {
  RenderPath path;
  path.initialize(engine, 512);
  std::vector<float> left(512), right(512);
  Checksum sum;
  for (int block = 0; block < 3 * 48000 / 512; ++block) {
    path.renderInstrument(engine, left.data(), right.data(), 512);
    sum.add(left.data(), 512);
    sum.add(right.data(), 512);
  }
  return sum.value;
}

template <class Engine>
void setUpVoices(Engine& engine, const std::string& file, int quality) {
  engine.changeSampleRate(48000.0);
  engine.setQuality(quality);
  const int semitones[] = {-5, 0, -12, 7, 0};
  for (int s = 0; s < 4; ++s) {
    ASSERT_TRUE(engine.selectFile(s, file));
    engine.setOn(s, s < 3);
    engine.setFader(s, 0.3f + 0.1f * static_cast<float>(s));
    engine.setSemitones(s, semitones[s]);
    engine.setCents(s, 2 * s - 1);
  }
}

// A pluck-like noise burst, decaying, from integer arithmetic alone (the same bytes on every
// machine); `channels` 1 keeps only the left.
fixtures::Pcm burst(int channels, int frames) {
  fixtures::Pcm pcm{channels, 16, {}};
  uint32_t state = 12345;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      state = state * 1664525u + 1013904223u;
      const auto noise = static_cast<int32_t>((state >> 16) % 20001) - 10000;
      pcm.samples.push_back(noise * (frames - i) / frames);
    }
  }
  return pcm;
}

// Program 9 ("Pancham (no samples)") on the file, with speed variation and the given pluck
// variation, at one quality: 3 s at 48 kHz in blocks of 300 frames.
uint64_t programChecksum(const std::string& file, int32_t quality, float variation) {
  ProcessRandom::seed(1);
  Kelvaro engine(kPluginVersion);
  engine.changeSampleRate(48000.0);
  engine.applyProgram(9);
  for (int32_t s = 0; s < 5; ++s) EXPECT_TRUE(engine.selectFile(s, file));
  engine.setQuality(quality);
  engine.setFuzz(0.4f);
  engine.setPluckVariation(variation);
  RenderPath path;
  constexpr uint32_t kBlock = 300;
  path.initialize(engine, kBlock);
  std::vector<float> left(kBlock), right(kBlock);
  Checksum sum;
  for (int b = 0; b < 3 * 48000 / static_cast<int>(kBlock); ++b) {
    path.renderInstrument(engine, left.data(), right.data(), kBlock);
    sum.add(left.data(), kBlock);
    sum.add(right.data(), kBlock);
  }
  return sum.value;
}

}  // namespace

TEST(UserFileRender, PlaysBitForBitAsBeforeAtEveryQuality) {
  fixtures::TempDir dir;
  const std::string file = writeTone(dir);
  // quality: 0 Medium, 1 Correct, 2 High.
  const uint64_t shruti[] = {0x78430d839c13e4c8ull, 0xa9404fc2caea1c1cull,
                             0x1bea87db55afdc87ull};
  const uint64_t tampura[] = {0x4cdcdb54d2bfc36bull, 0x52945f4338baaf2cull,
                              0x51f085ef7b5f9fc3ull};
  for (int quality = 0; quality < 3; ++quality) {
    SCOPED_TRACE(quality);
    Miravel box(kPluginVersion);
    setUpVoices(box, file, quality);
    const uint64_t boxSum = render(box);
    EXPECT_EQ(boxSum, shruti[quality]) << std::hex << boxSum;

    ProcessRandom::seed(5);
    Kelvaro strings(kPluginVersion);
    setUpVoices(strings, file, quality);
    for (int s = 0; s < 4; ++s) strings.setNoteLength(s, 300 + 100 * s);
    strings.setFuzz(0.3f);
    const uint64_t stringsSum = render(strings);
    EXPECT_EQ(stringsSum, tampura[quality]) << std::hex << stringsSum;
  }
}

// The pluck variation leaves a user's file as it is, stereo or mono, at every quality.
TEST(UserFileRender, ThePluckVariationLeavesAUsersFileAsItWas) {
  fixtures::TempDir dir;
  const std::string stereo = dir.file("burst.wav"), mono = dir.file("mono.wav");
  ASSERT_TRUE(fixtures::waveFile(burst(2, 30000), 44100).save(stereo));
  ASSERT_TRUE(fixtures::waveFile(burst(1, 20000), 22050).save(mono));
  struct Case {
    const std::string& file;
    int32_t quality;
    uint64_t expected;
  };
  const Case cases[] = {
      {stereo, 0, 0x9833d70bf7479400ull}, {stereo, 1, 0xf9892269ae4a841aull},
      {stereo, 2, 0xfb32c46c025449d2ull}, {mono, 0, 0xcdaf6deba16b496bull},
      {mono, 1, 0xf7bdc594b61cea07ull},   {mono, 2, 0xd9ca9b59920ad06bull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " quality " + std::to_string(c.quality));
    const uint64_t natural = programChecksum(c.file, c.quality, 1.0f);
    std::printf("user file %s quality %d: 0x%016llxull\n", c.file == stereo ? "stereo" : "mono",
                c.quality, static_cast<unsigned long long>(natural));
    EXPECT_EQ(natural, c.expected);
    EXPECT_EQ(programChecksum(c.file, c.quality, 0.0f), natural);
  }
}
