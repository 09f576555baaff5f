// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/RenderPath.h"

#include "engine/Miravel.h"
#include "PluginVersion.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int32_t kVersion = kPluginVersion;

// A mono 16-bit WAVE file of `frames` frames at 44100 Hz, frame k holding k - 500.
std::string writeRamp(const fixtures::TempDir& dir, const std::string& name, int32_t frames) {
  fixtures::Pcm pcm;
  for (int32_t k = 0; k < frames; ++k) pcm.samples.push_back(k - 500);
  const std::string path = dir.file(name);
  EXPECT_TRUE(fixtures::waveFile(pcm).save(path));
  return path;
}

// Puts a loaded built-in sound into the engine's cache, so that selecting it reads no file; its
// frames hold `value` (mono), or `value` and `right` (stereo). A name without "::" stands for a
// user's file already made into a loop.
void addBuiltIn(Miravel& engine, const std::string& name, int32_t frames, float value = 0.0f,
                std::optional<float> right = std::nullopt) {
  TampuraSoundFile& entry = engine.soundFiles.entryFor(name);
  entry.data = std::make_unique<AudioData>();
  entry.data->sampleRate = 44100.0f;
  entry.data->allocate(right ? 2 : 1, frames);
  std::fill(entry.data->left, entry.data->left + frames, value);
  if (right) std::fill(entry.data->right, entry.data->right + frames, *right);
  entry.data->loaded = true;
  entry.data->loopPrepared = !name.starts_with("::");
  entry.loadAttempted = true;
}

}  // namespace

TEST(Miravel, StartsWithQualityHighNeutralTuningsAndSilentVoices) {
  Miravel engine(kVersion);
  EXPECT_STREQ(engine.getVersion(), "1.3.0");
  EXPECT_EQ(engine.getQuality(), 2);
  EXPECT_EQ(engine.getGeneralLevel(), 1.0f);
  EXPECT_EQ(engine.getGeneralSemitones(), 0);
  EXPECT_EQ(engine.getGeneralCents(), 0);
  EXPECT_EQ(engine.getGeneralTenths(), 0);
  EXPECT_EQ(engine.sampleRate.get(), 0.0f);
  EXPECT_EQ(engine.bufferFrames, 0);
  for (int32_t i = 0; i < Miravel::kVoiceCount; ++i) {
    SCOPED_TRACE(i);
    const ShrutiString& v = engine.voices[i];
    EXPECT_FALSE(engine.isOn(i));
    EXPECT_EQ(engine.getFader(i), 0.5f);
    EXPECT_EQ(v.playback.quality.get(), InterpolationQuality::High);
    EXPECT_STREQ(v.fileName(), "");
    EXPECT_EQ(v.playback.sample.get(), nullptr);
    EXPECT_EQ(v.playback.playing.get(), 0);
  }
}

TEST(Miravel, RateAndBlockSizeChangesPrepareEveryVoice) {
  Miravel engine(kVersion);
  addBuiltIn(engine, "::reed", 1000);
  ASSERT_TRUE(engine.selectFile(1, "::reed"));

  engine.changeSampleRate(48000.0);
  EXPECT_EQ(engine.sampleRate.get(), 48000.0f);
  engine.changeBlockSize(256);
  EXPECT_EQ(engine.bufferFrames, 256);
  EXPECT_GE(engine.bufferCapacity, 256);
  for (const ShrutiString& v : engine.voices) {
    EXPECT_EQ(v.playback.outputRate.get(), 48000.0f);  // kept across the block-size change
    ASSERT_EQ(v.playback.blockSize, 256);
    EXPECT_EQ(v.playback.fadeRamp[0], 255.0f / 256.0f);
    EXPECT_EQ(v.playback.fadeRamp[255], 0.0f);
  }
  EXPECT_EQ(engine.voices[1].playback.step.get(), 44100.0 / 48000.0);
  for (int32_t k = 0; k < 256; ++k) ASSERT_EQ(engine.mixLeft[k], 0.0f);

  // Smaller blocks keep the mix buffers; the ramps follow the block.
  engine.changeBlockSize(128);
  EXPECT_EQ(engine.bufferCapacity, 256);
  EXPECT_EQ(engine.voices[0].playback.blockSize, 128);
  EXPECT_EQ(engine.voices[0].playback.fadeRamp[0], 127.0f / 128.0f);

  // A ramp holds at most the longest block a voice renders, never a wrapped-around count.
  engine.changeBlockSize(70000);
  EXPECT_GE(engine.bufferCapacity, 70000);
  EXPECT_EQ(engine.voices[0].playback.blockSize, 65535);
}

TEST(Miravel, AttachingStartsAVoiceAndTheSwitchOnlyDecidesWhetherItIsHeard) {
  Miravel engine(kVersion);
  addBuiltIn(engine, "::reed", 1000);
  engine.changeSampleRate(44100.0);
  engine.changeBlockSize(64);
  ASSERT_TRUE(engine.selectFile(2, "::reed"));
  ShrutiString& v = engine.voices[2];
  EXPECT_EQ(v.playback.playing.get(), 1);
  EXPECT_FALSE(engine.isOn(2));

  v.playback.position.set(17.0);
  engine.setOn(2, true);
  EXPECT_TRUE(engine.isOn(2));
  engine.setOn(2, false);
  EXPECT_FALSE(engine.isOn(2));
  EXPECT_EQ(v.playback.playing.get(), 1);
  EXPECT_EQ(v.playback.position.get(), 17.0);  // an off voice goes on where it was

  fixtures::TempDir dir;
  EXPECT_FALSE(engine.selectFile(3, dir.file("missing.wav")));
  EXPECT_EQ(engine.voices[3].playback.playing.get(), 0);
}

TEST(Miravel, UserFileSharedByVoicesIsPreparedOnce) {
  // 300 frames loop over 200 once prepared; a second preparation would leave 134.
  fixtures::TempDir dir;
  const std::string reed = writeRamp(dir, "reed.wav", 300);
  const std::string other = writeRamp(dir, "other.wav", 600);
  Miravel engine(kVersion);
  engine.changeSampleRate(44100.0);
  engine.changeBlockSize(64);

  ASSERT_TRUE(engine.selectFileForAll(reed));
  const AudioData* shared = engine.voices[0].playback.sample.get();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->frames, 200);
  for (const ShrutiString& v : engine.voices) EXPECT_EQ(v.playback.sample.get(), shared);

  // Chosen again while loaded: the same record, not shortened again.
  ASSERT_TRUE(engine.selectFile(0, reed));
  EXPECT_EQ(engine.voices[0].playback.sample.get(), shared);
  EXPECT_EQ(shared->frames, 200);

  // Dropped by every voice and chosen again: read afresh and prepared once more.
  ASSERT_TRUE(engine.selectFileForAll(other));
  EXPECT_EQ(engine.voices[4].playback.sample.get()->frames, 400);
  ASSERT_TRUE(engine.selectFileForAll(reed));
  EXPECT_EQ(engine.voices[4].playback.sample.get()->frames, 200);

  // Every voice loops over those 200 frames.
  ShrutiString& v = engine.voices[4];
  const AudioData& d = *v.playback.sample.get();
  v.playback.position.set(199.0);
  float out[2];
  ASSERT_EQ(v.playback.renderBlock(false, out, nullptr, 2), 1);
  EXPECT_EQ(out[0], d.left[199]);
  EXPECT_EQ(out[1], d.left[0]);
}

namespace {

// Over `seconds`, in one engine, voice 0 on a built-in reed heard only on the left and voice 1 on
// one heard only on the right, at two levels; and in another engine voice 2 on a user's file.
// What each voice contributes, by its channel.
std::vector<std::vector<float>> blownVoices(double seconds) {
  std::vector<std::vector<float>> out(3);
  auto render = [seconds](Miravel& engine, std::vector<float>& left, std::vector<float>& right) {
    RenderPath path;
    path.initialize(engine, 256);
    std::vector<float> l(256), r(256);
    for (int b = 0; b < static_cast<int>(seconds * 44100.0 / 256); ++b) {
      path.renderInstrument(engine, l.data(), r.data(), 256);
      left.insert(left.end(), l.begin(), l.end());
      right.insert(right.end(), r.begin(), r.end());
    }
  };
  Miravel reeds(kVersion);
  addBuiltIn(reeds, "::left", 4096, 0.5f, 0.0f);
  addBuiltIn(reeds, "::right", 4096, 0.0f, 0.5f);
  reeds.changeSampleRate(44100.0);
  EXPECT_TRUE(reeds.selectFile(0, "::left") && reeds.selectFile(1, "::right"));
  reeds.setFader(0, 0.5f);
  reeds.setFader(1, 0.25f);
  reeds.setOn(0, true);
  reeds.setOn(1, true);
  render(reeds, out[0], out[1]);

  Miravel mine(kVersion);
  addBuiltIn(mine, "mine.wav", 4096, 0.5f);
  mine.changeSampleRate(44100.0);
  EXPECT_TRUE(mine.selectFile(2, "mine.wav"));
  mine.setFader(2, 0.5f);
  mine.setOn(2, true);
  std::vector<float> unused;
  render(mine, out[2], unused);
  return out;
}

}  // namespace

TEST(Miravel, OneBellowsFillsAndBlowsEveryBuiltInReedAndNoUserFile) {
  const std::vector<std::vector<float>> v = blownVoices(12.0);
  // The user's file plays as it is: its level times its frames, from the first frame.
  for (float x : v[2]) ASSERT_EQ(x, 0.5f * 0.5f);
  // The built-in reeds start from silence and rise as the bellows fills ...
  EXPECT_LT(std::abs(v[0][0]), 1e-4f);
  EXPECT_LT(std::abs(v[0][2205]), 0.5f * 0.25f * 0.5f);  // 50 ms
  // ... and then move together, stroke by stroke: the same curve at both levels, in one engine.
  float lowest = 1.0f, highest = 0.0f;
  for (size_t i = 44100; i < v[0].size(); ++i) {
    ASSERT_NEAR(v[1][i], 0.5f * v[0][i], 1e-6f) << i;
    lowest = std::min(lowest, v[0][i]);
    highest = std::max(highest, v[0][i]);
  }
  // Strokes and reversals move the level by a few dB, no more.
  const double swingDb = 20.0 * std::log10(highest / lowest);
  EXPECT_GE(swingDb, 2.0);
  EXPECT_LE(swingDb, 9.0);
}

TEST(Miravel, EveryEngineBlowsTheSameStrokesAndADroneStartedAgainNewOnes) {
  EXPECT_EQ(blownVoices(3.0)[0], blownVoices(3.0)[0]);
  // Off, a rest, and on again: the bellows fills again and goes on with strokes of its own.
  Miravel engine(kVersion);
  addBuiltIn(engine, "::reed", 4096, 0.5f);
  engine.changeSampleRate(44100.0);
  ASSERT_TRUE(engine.selectFile(0, "::reed"));
  engine.setOn(0, true);
  RenderPath path;
  path.initialize(engine, 256);
  std::vector<float> l(256), r(256), first, again;
  for (int b = 0; b < 600; ++b) {
    path.renderInstrument(engine, l.data(), r.data(), 256);
    first.insert(first.end(), l.begin(), l.end());
  }
  engine.setOn(0, false);
  for (int b = 0; b < 3; ++b) path.renderInstrument(engine, l.data(), r.data(), 256);
  engine.setOn(0, true);
  for (int b = 0; b < 600; ++b) {
    path.renderInstrument(engine, l.data(), r.data(), 256);
    again.insert(again.end(), l.begin(), l.end());
  }
  EXPECT_LT(std::abs(again[0]), 1e-4f);  // filling from rest
  EXPECT_NE(first, again);
}
