// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "samples/AudioResource.h"
#include "engine/LoopPreparation.h"
#include "engine/ShrutiString.h"
#include "tests/support/SoundFixtures.h"
#include "samples/TampuraSoundFile.h"
#include "tests/support/TempDir.h"

namespace {

using SampleValue = std::function<int32_t(int channel, int32_t frame)>;

// A 16-bit WAVE file whose sample at (channel, frame) is value(channel, frame).
std::string writeWave(const fixtures::TempDir& dir, const std::string& name, int channels,
                      int32_t frames, uint32_t rate, const SampleValue& value) {
  fixtures::Pcm pcm;
  pcm.channels = channels;
  for (int32_t k = 0; k < frames; ++k) {
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(value(c, k));
  }
  const std::string path = dir.file(name);
  EXPECT_TRUE(fixtures::waveFile(pcm, rate).save(path));
  return path;
}

int32_t pattern(int, int32_t k) { return k % 20011 - 10000; }

// The file as decoded, before any loop preparation.
std::unique_ptr<AudioData> decoded(const std::string& path) {
  AudioResource resource(path);
  EXPECT_TRUE(resource.ok);
  return std::move(resource.data);
}

// A built-in sound ("::" name) that is already loaded: frame k holds first + k.
std::unique_ptr<TampuraSoundFile> builtIn(const char* name, int32_t frames, float first) {
  auto file = std::make_unique<TampuraSoundFile>(name);
  file->data = std::make_unique<AudioData>();
  file->data->sampleRate = 44100.0f;
  file->data->allocate(1, frames);
  for (int32_t k = 0; k < frames; ++k) file->data->data[k] = first + static_cast<float>(k);
  file->data->loaded = true;
  file->loadAttempted = true;
  return file;
}

// Renders `frames` mono frames of the voice.
std::vector<float> render(ShrutiString& v, uint16_t frames) {
  std::vector<float> out(frames);
  EXPECT_EQ(v.playback.renderBlock(false, out.data(), nullptr, frames), 1);
  return out;
}

}  // namespace

TEST(ShrutiString, UserFileLoopsOverItsLengthLessTheCrossfade) {
  struct Case {
    int32_t frames;
    uint32_t rate;
    int32_t loop;
  };
  const Case cases[] = {
      {128, 44100, 86},        // the shortest file accepted: a crossfade of 42
      {130, 44100, 87},        // a third, rounded down
      {396900, 44100, 264600}, // 9 s: a third is exactly three seconds
      {441000, 44100, 308700}, // 10 s: three seconds, not a third, leaving 7 s
      {80000, 8000, 56000},    // three seconds of the file's own rate
  };
  fixtures::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::string path = writeWave(dir, "loop.wav", 1, c.frames, c.rate, pattern);
    const auto before = decoded(path);
    TampuraSoundFile file(path);
    ShrutiString v;
    v.prepare(static_cast<float>(c.rate), 4);
    ASSERT_TRUE(v.setStringFile(&file));
    const AudioData& d = *file.data;
    ASSERT_EQ(d.frames, c.loop);
    EXPECT_EQ(d.sampleCount, c.loop);
    EXPECT_TRUE(d.loopPrepared);
    // The head now starts with the frame the cut tail began with.
    EXPECT_EQ(d.left[0], before->left[c.loop]);

    // The voice runs from the loop's last frame straight into its first.
    v.playback.position.set(c.loop - 2);
    const std::vector<float> out = render(v, 4);
    EXPECT_EQ(out, (std::vector<float>{d.left[c.loop - 2], d.left[c.loop - 1], d.left[0],
                                       d.left[1]}));
  }
}

TEST(ShrutiString, StereoFileIsCrossfadedChannelByChannelWithTheSameGains) {
  // 300 frames: a crossfade of 100, a loop of 200. The right channel is twice the left, so
  // equal gains keep it exactly twice the left.
  fixtures::TempDir dir;
  const std::string path = writeWave(dir, "stereo.wav", 2, 300, 44100,
                                     [](int c, int32_t k) { return (3 * k - 400) * (c + 1); });
  const auto before = decoded(path);
  TampuraSoundFile file(path);
  ShrutiString v;
  v.prepare(44100.0f, 4);
  ASSERT_TRUE(v.setStringFile(&file));
  const AudioData& d = *file.data;
  ASSERT_EQ(d.frames, 200);
  EXPECT_EQ(d.sampleCount, 400);
  EXPECT_EQ(d.channelStride, 300);  // the planes stay where they are
  ASSERT_EQ(d.right, d.data.get() + 300);

  for (int32_t k = 0; k < 200; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(d.right[k], 2.0f * d.left[k]);
    // Past the crossfade the head is untouched.
    if (k >= 100) {
      ASSERT_EQ(d.left[k], before->left[k]);
    }
  }
  EXPECT_EQ(d.left[0], before->left[200]);
  EXPECT_EQ(d.right[0], before->right[200]);
  // Half way the head has sin(pi/4) of its own and the tail the rest: the gains sum to 1.
  const double g = std::sin(std::numbers::pi / 4.0);
  EXPECT_NEAR(d.left[50], before->left[50] * g + before->left[250] * (1.0 - g), 1e-6);

  v.playback.position.set(198.0);
  float left[4];
  float right[4];
  ASSERT_EQ(v.playback.renderBlock(true, left, right, 4), 2);
  const float expected[] = {d.right[198], d.right[199], d.right[0], d.right[1]};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(right[k], expected[k]);
}

TEST(ShrutiString, BuiltInSampleLoopsUnpreparedOverItsWholeLength) {
  // Shorter than any user file may be: built-ins are not checked or crossfaded.
  auto file = builtIn("::reed", 100, 1.0f);
  ShrutiString v;
  v.prepare(44100.0f, 4);
  ASSERT_TRUE(v.setStringFile(file.get()));
  EXPECT_EQ(file->data->frames, 100);
  EXPECT_FALSE(file->data->loopPrepared);
  EXPECT_TRUE(v.playback.loopEnabled.get());
  EXPECT_EQ(v.playback.loopCount.get(), 2147483647);
  // Started although it is switched off: it is heard once switched on.
  EXPECT_FALSE(v.on.get());
  EXPECT_EQ(v.playback.playing.get(), 1);

  const std::vector<float> out = render(v, 250);
  for (int32_t k = 0; k < 250; ++k) ASSERT_EQ(out[k], static_cast<float>(k % 100 + 1)) << k;
}

TEST(ShrutiString, FilesThatCannotLoopDoNotStartTheVoice) {
  struct Case {
    const char* what;
    int32_t frames;  // of a user file; 0: no file, -1: a file that cannot be read
    const char* message;
  };
  const Case cases[] = {
      {"no file", 0, ""},
      {"unreadable", -1, ""},
      {"127 frames", 127,
       "ShrutiString.setStringFile has incorrect begin/end interval [0,126]. Min length=128\n"},
      {"1 frame", 1,
       "ShrutiString.setStringFile has incorrect begin/end interval [0,0]. Min length=128\n"},
  };
  fixtures::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.frames > 0 ? writeWave(dir, "short.wav", 1, c.frames, 44100, pattern)
                                          : dir.file("missing.wav");
    TampuraSoundFile file(path);
    ShrutiString v;
    v.prepare(44100.0f, 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(v.setStringFile(c.frames == 0 ? nullptr : &file));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(v.playback.playing.get(), 0);
    EXPECT_FALSE(v.playback.loopEnabled.get());
    if (c.frames > 0) {
      // Attached as it is, to be played once by a voice that still sounds.
      EXPECT_STREQ(v.fileName(), path.c_str());
      EXPECT_EQ(v.playback.sample.get(), file.data.get());
      EXPECT_EQ(v.playback.end(), c.frames);
      EXPECT_EQ(file.data->frames, c.frames);
      EXPECT_FALSE(file.data->loopPrepared);
    }
  }
}

// A voice sounding a long built-in reed, one block of 4 frames into it.
class SoundingShrutiString : public testing::Test {
protected:
  void SetUp() override {
    voice.prepare(44100.0f, 4);
    ASSERT_TRUE(voice.setStringFile(reed.get()));
    render(voice, 4);
  }

  fixtures::TempDir dir;
  std::unique_ptr<TampuraSoundFile> reed = builtIn("::reed", 1000, 1.0f);
  ShrutiString voice;
};

TEST_F(SoundingShrutiString, TooShortFilePlaysOnceToItsEndAndStops) {
  TampuraSoundFile shortFile(writeWave(dir, "short.wav", 1, 127, 44100, pattern));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(voice.setStringFile(&shortFile));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(voice.playback.playing.get(), 1);
  const std::vector<float> out = render(voice, 200);
  EXPECT_EQ(out[0], shortFile.data->left[4]);
  EXPECT_EQ(out[122], shortFile.data->left[126]);
  EXPECT_EQ(out[123], 0.0f);
  EXPECT_EQ(voice.playback.playing.get(), 0);
}

TEST_F(SoundingShrutiString, NewFileFadesOneBlockThenPlaysFromItsStart) {
  TampuraSoundFile next(writeWave(dir, "next.wav", 1, 300, 44100, pattern));
  ASSERT_TRUE(voice.setStringFile(&next));
  EXPECT_TRUE(voice.playback.restart.pending());
  const AudioData& d = *next.data;
  // The block in between: the new sample where the old one was, faded out.
  std::vector<float> out = render(voice, 4);
  voice.applyPendingRestart(1, out.data(), nullptr, 4);
  EXPECT_EQ(out, (std::vector<float>{d.left[4] * 0.75f, d.left[5] * 0.5f, d.left[6] * 0.25f,
                                     0.0f}));
  out = render(voice, 4);
  EXPECT_EQ(out, (std::vector<float>{d.left[0], d.left[1], d.left[2], d.left[3]}));
  EXPECT_EQ(voice.playback.loopCount.get(), ShrutiString::kEndlessLoop);
}

// The faded block plays the new file where the old position lands in it: wrapped first by the
// file's length as it was read, then by its loop once prepared.
TEST_F(SoundingShrutiString, FadedBlockWrapsByTheFilesLengthBeforeItsLoop) {
  TampuraSoundFile next(writeWave(dir, "next.wav", 1, 300, 44100, pattern));  // loop of 200
  const struct {
    double position;
    int32_t played;
  } cases[] = {{4.0, 4}, {250.0, 50}, {500.0, 0}, {910.5, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ShrutiString v;
    v.prepare(44100.0f, 4);
    ASSERT_TRUE(v.setStringFile(reed.get()));
    v.playback.position.set(c.position);
    next.data.reset();
    next.loadAttempted = false;
    ASSERT_TRUE(v.setStringFile(&next));
    const AudioData& d = *next.data;
    ASSERT_EQ(d.frames, 200);
    const std::vector<float> out = render(v, 4);
    EXPECT_EQ(out, (std::vector<float>{d.left[c.played], d.left[c.played + 1],
                                       d.left[c.played + 2], d.left[c.played + 3]}));
  }
}

TEST(LoopPreparation, RecordsWhosePlanesDoNotHoldTheirFramesAreLeftAlone) {
  struct Case {
    const char* what;
    void (*spoil)(AudioData&);
  };
  const Case cases[] = {
      {"not loaded", [](AudioData& d) { d.loaded = false; }},
      {"no samples", [](AudioData& d) { d.data.reset(); }},
      {"no channels", [](AudioData& d) { d.channels = 0; }},
      {"overlapping planes", [](AudioData& d) { d.channelStride = 200; }},
      {"second plane past the samples", [](AudioData& d) { d.sampleCount = 500; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioData d;
    d.sampleRate = 44100.0f;
    ASSERT_TRUE(d.allocate(2, 300));
    for (int32_t k = 0; k < 600; ++k) d.data[k] = static_cast<float>(k);
    d.loaded = true;
    c.spoil(d);
    EXPECT_FALSE(LoopPreparation::apply(d));
    EXPECT_EQ(d.frames, 300);
    if (d.data) {
      EXPECT_EQ(d.data[0], 0.0f);
    }
  }
}

namespace {

// A built-in set: the named record at 44.1 kHz and zones a fifth below,
// an octave below and an octave above (each declaring the rate at which it sounds the named note).
struct ZonedSet {
  TampuraSoundFile file{"::set"};
  ZonedSet() {
    auto record = [](float rate) {
      auto d = std::make_unique<AudioData>();
      d->sampleRate = rate;
      d->allocate(2, 1000);
      d->loaded = true;
      return d;
    };
    file.data = record(44100.0f);
    for (float rate : {66075.0f, 88200.0f, 22050.0f}) file.data->zones.push_back(record(rate));
    file.loadAttempted = true;
  }
  const AudioData* zone(size_t i) const { return file.data->zones[i].get(); }
};

}  // namespace

// A reed being heard keeps the recording it plays when retuned (another one in its place would
// click); it takes the nearest once it is switched on again.
TEST(ShrutiString, ARetunedReedKeepsItsZoneWhileItIsHeard) {
  ZonedSet set;
  ShrutiString voice;
  ASSERT_TRUE(voice.setStringFile(&set.file));
  voice.setSwitch(true);
  EXPECT_EQ(voice.takeSwitch(true), TampuraString::SwitchFade::In);  // a built-in reed fades in
  voice.setSemitones(-12);
  EXPECT_EQ(voice.chosenZone(), set.file.data.get());
  EXPECT_FLOAT_EQ(static_cast<float>(voice.playback.ratio.get()), 0.5f);
  voice.setSwitch(false);
  EXPECT_EQ(voice.takeSwitch(true), TampuraString::SwitchFade::Out);
  EXPECT_EQ(voice.chosenZone(), set.file.data.get());
  voice.setSwitch(true);
  EXPECT_EQ(voice.chosenZone(), set.zone(1));
  // Retuned while off, it moves at once.
  voice.setSwitch(false);
  EXPECT_EQ(voice.takeSwitch(true), TampuraString::SwitchFade::Silent);
  voice.setSemitones(0);
  EXPECT_EQ(voice.chosenZone(), set.file.data.get());
}

TEST(ShrutiString, AVoicePlaysTheZoneOfItsSetNearestItsPitch) {
  ZonedSet set;
  ShrutiString voice;
  ASSERT_TRUE(voice.setStringFile(&set.file));
  EXPECT_EQ(voice.chosenZone(), set.file.data.get());
  // The voice's semitones and the engine's tuning factor, and the record that plays.
  struct Case {
    int16_t semitones;
    float general;
    const AudioData* plays;
  } cases[] = {
      {-12, 1.0f, set.zone(1)}, {-7, 1.0f, set.zone(0)}, {-3, 1.0f, set.file.data.get()},
      {-4, 1.0f, set.zone(0)},  {0, 2.0f, set.zone(2)},  {-12, 2.0f, set.file.data.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semitones);
    voice.tuningChanged(c.general);
    voice.setSemitones(c.semitones);
    EXPECT_EQ(voice.chosenZone(), c.plays);
    // The ratio stays the voice's own: each zone's rate carries its transposition.
    EXPECT_FLOAT_EQ(static_cast<float>(voice.playback.ratio.get()),
                    c.general * std::exp2(c.semitones / 12.0f));
  }
  // A string of the tampura plays the named recording alone.
  TampuraString string;
  string.setSemitones(-12);
  ASSERT_TRUE(string.setStringFile(&set.file));
  EXPECT_EQ(string.playback.sample.get(), set.file.data.get());
}
