// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "samples/TampuraSoundFile.h"
#include "engine/TampuraString.h"

namespace {

// A sound-file entry that already holds a mono ramp sample, so no file is read.
std::unique_ptr<TampuraSoundFile> loadedFile(const char* name, int32_t frames,
                                             float rate = 44100.0f) {
  auto file = std::make_unique<TampuraSoundFile>(name);
  file->data = std::make_unique<AudioData>();
  file->data->sampleRate = rate;
  file->data->allocate(1, frames);
  // Frame i holds i + 1, so a rendered value tells which frame it came from and a zero can't be
  // mistaken for sound.
  for (int32_t i = 0; i < frames; ++i) file->data->data[i] = static_cast<float>(i + 1);
  file->data->loaded = true;
  file->loadAttempted = true;
  return file;
}

// Keeps the factors in the order they arrive, so the tests can check both how often a listener was
// called and with what.
struct FactorLog : TuningListener {
  void tuningChanged(float factor) override { factors.push_back(factor); }
  std::vector<float> factors;
};

}  // namespace

// The parts add up in semitones, a cent being 0.01 and a tenth 0.001, and the factor is 2^(sum /
// 12). For -5, 2, -1 the sum is -4.981, which gives about 0.75. The comparisons are exact, so the
// sum and the power have to be taken in double and rounded to float once.
TEST(Tuning, FactorIsRoundedToFloatFromDoublePrecision) {
  EXPECT_EQ(Tuning::factorOf(0, 0.0f, 0), 1.0f);
  EXPECT_EQ(Tuning::factorOf(12, 0.0f, 0), 2.0f);
  EXPECT_EQ(Tuning::factorOf(-5, 2.0f, -1),
            static_cast<float>(std::pow(2.0, (-5 + 0.02 - 0.001) / 12.0)));
  // Out-of-range parts simply add up: 100 cents are one semitone.
  EXPECT_EQ(Tuning::factorOf(0, 100.0f, 0), Tuning::factorOf(1, 0.0f, 0));
}

TEST(TampuraString, RatioIsOwnFactorTimesGlobalFactorInSinglePrecision) {
  TampuraString s;
  s.setSemitones(-5);
  s.setCents(2.0f);
  s.setTenths(-1);
  const float own = Tuning::factorOf(-5, 2.0f, -1);
  EXPECT_EQ(s.playback.ratio.get(), static_cast<double>(own));
  s.tuningChanged(1.5f);
  // The product is taken in float and only then widened. Multiplying in double could differ in the
  // last bits and fail this exact comparison.
  EXPECT_EQ(s.playback.ratio.get(), static_cast<double>(own * 1.5f));
  EXPECT_EQ(s.globalFactor(), 1.5f);
}

TEST(TampuraString, OwnPitchListenersHearOnlyChangesButTheRatioIsAlwaysRecomputed) {
  TampuraString s;
  FactorLog log;
  s.pitch.addListener(log);
  s.setSemitones(3);
  ASSERT_EQ(log.factors.size(), 1u);
  EXPECT_EQ(log.factors[0], Tuning::factorOf(3, 0.0f, 0));  // the own factor, not the global one

  // A value no tuning here gives marks the ratio. Setting the same semitones again calls no
  // listener, yet the mark has to be gone afterwards.
  s.playback.ratio.set(99.0);
  s.setSemitones(3);
  EXPECT_EQ(log.factors.size(), 1u);
  EXPECT_EQ(s.playback.ratio.get(), static_cast<double>(Tuning::factorOf(3, 0.0f, 0)));
}

TEST(TampuraString, PrepareBuildsTheFadeRampAndTheStep) {
  TampuraString s;
  auto file = loadedFile("a", 100, 22050.0f);
  ASSERT_TRUE(s.setStringFile(file.get()));
  s.prepare(44100.0f, 4);
  ASSERT_NE(s.playback.fadeRamp, nullptr);
  // For a block of 4 the gain at frame k is (3 - k) / 4, so the last frame of the block is already
  // silent. These values are exact in float.
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.playback.fadeRamp[k], expected[k]);
  // File rate over output rate: 22050 / 44100.
  EXPECT_EQ(s.playback.step.get(), 0.5);
  EXPECT_EQ(s.playback.outputRate.get(), 44100.0f);

  // With no file attached there is no source rate to divide, and the step stays 0.
  TampuraString silent;
  silent.prepare(44100.0f, 4);
  EXPECT_EQ(silent.playback.step.get(), 0.0);
}

TEST(TampuraString, PluckOfASilentVoiceStartsInTheSameBlock) {
  TampuraString s;
  auto file = loadedFile("a", 100);
  s.setStringFile(file.get());
  s.prepare(44100.0f, 4);
  s.pluck();
  EXPECT_EQ(s.playback.playing.get(), 1);
  EXPECT_FALSE(s.playback.restart.pending());
  float left[4];
  // The result is the number of channels rendered. A mono file gives 1 and needs no right buffer.
  ASSERT_EQ(s.playback.renderBlock(false, left, nullptr, 4), 1);
  EXPECT_EQ(left[0], 1.0f);
  EXPECT_EQ(left[3], 4.0f);
}

TEST(TampuraString, PluckOfASoundingVoiceFadesOneBlockThenRestarts) {
  TampuraString s;
  auto file = loadedFile("a", 100);
  s.setStringFile(file.get());
  s.prepare(44100.0f, 4);
  s.pluck();
  float left[4];
  s.playback.renderBlock(false, left, nullptr, 4);  // frames 1..4

  s.pluck();  // sounding: deferred
  EXPECT_TRUE(s.playback.restart.pending());
  // The deferred restart holds the position to start from, here frame 0.
  EXPECT_EQ(s.playback.restart.value(), 0);
  const int channels = s.playback.renderBlock(false, left, nullptr, 4);  // frames 5..8
  // Has to follow renderBlock, because it scales the old sound already in the buffer by the fade
  // ramp and only then moves the voice to the new start.
  s.applyPendingRestart(channels, left, nullptr, 4);
  EXPECT_EQ(left[0], 5.0f * 0.75f);
  EXPECT_EQ(left[1], 6.0f * 0.5f);
  EXPECT_EQ(left[2], 7.0f * 0.25f);
  EXPECT_EQ(left[3], 0.0f);
  EXPECT_FALSE(s.playback.restart.pending());

  s.playback.renderBlock(false, left, nullptr, 4);
  EXPECT_EQ(left[0], 1.0f);  // the new pluck, from the region's begin
}

TEST(TampuraString, DeferredPluckStillSoundsWhenTheOldSoundEndedInItsFadeBlock) {
  TampuraString s;
  // Six frames fill one block of 4 and run out two frames into the next.
  auto file = loadedFile("a", 6);
  s.setStringFile(file.get());
  s.prepare(44100.0f, 4);
  s.pluck();
  float left[4];
  s.playback.renderBlock(false, left, nullptr, 4);  // frames 1..4
  s.pluck();
  const int channels = s.playback.renderBlock(false, left, nullptr, 4);  // 5, 6, then the end
  // The voice stopped by itself, but the restart is still pending and has to set it playing again.
  EXPECT_EQ(s.playback.playing.get(), 0);
  s.applyPendingRestart(channels, left, nullptr, 4);
  EXPECT_EQ(s.playback.playing.get(), 1);
  s.playback.renderBlock(false, left, nullptr, 4);
  EXPECT_EQ(left[0], 1.0f);
}

TEST(TampuraString, AttachingAFileToASoundingStringKeepsItsPosition) {
  TampuraString s;
  auto longFile = loadedFile("long", 100);
  auto shortFile = loadedFile("short", 10);
  s.setStringFile(longFile.get());
  s.prepare(44100.0f, 4);
  s.pluck();
  // 25 lies past the end of the 10-frame file attached next, and 25 mod 10 leaves 5.
  s.playback.position.set(25.0);
  ASSERT_TRUE(s.setStringFile(shortFile.get()));
  EXPECT_STREQ(s.fileName(), "short");
  EXPECT_EQ(s.playback.end(), 10);
  EXPECT_EQ(s.playback.position.get(), 5.0);  // wrapped into the new length
  EXPECT_EQ(s.playback.playing.get(), 1);
  float left[4];
  ASSERT_EQ(s.playback.renderBlock(false, left, nullptr, 4), 1);
  // Position 5 holds the ramp value 6, so the sound goes on from the wrapped position and not from
  // the start.
  EXPECT_EQ(left[0], 6.0f);
}

TEST(TampuraString, AttachingNoFileSilencesTheString) {
  TampuraString s;
  auto file = loadedFile("a", 100);
  s.setStringFile(file.get());
  s.prepare(44100.0f, 4);
  EXPECT_FALSE(s.setStringFile(nullptr));
  EXPECT_STREQ(s.fileName(), "");
  EXPECT_EQ(s.playback.end(), 0);
  // A pluck with an empty region must not bring back the file that was attached before.
  s.pluck();
  float left[4];
  EXPECT_EQ(s.playback.renderBlock(false, left, nullptr, 4), 0);

  // This entry has no data yet, so attaching it tries the load. The failure is reported by the
  // return value and leaves the string silent.
  TampuraSoundFile missing("/nonexistent/file.wav");
  EXPECT_FALSE(s.setStringFile(&missing));
  EXPECT_TRUE(missing.loadAttempted);
  EXPECT_EQ(s.playback.renderBlock(false, left, nullptr, 4), 0);
}

TEST(TampuraString, LongNamesAreCutAndStayTerminated) {
  TampuraString s;
  TampuraSoundFile file(std::string(600, 'x'));
  s.setStringFile(&file);
  // One byte of the capacity is kept for the terminator, so a longer name loses its tail.
  EXPECT_EQ(std::string(s.fileName()), std::string(TampuraString::kFileNameCapacity - 1, 'x'));
}

namespace {

// A built-in set as the loader gives it: three takes of the set's note and two an octave below,
// 100 frames each.
std::unique_ptr<TampuraSoundFile> loadedSet() {
  auto file = loadedFile("::Set", 500);
  // Zones are in cents from the set's note. The step undoes the offset: -1200 gives 2^(1200 /
  // 1200) = 2, so a take an octave low is read twice as fast to sound the set's note.
  const int32_t zones[] = {0, 0, 0, -1200, -1200};
  for (int32_t t = 0; t < 5; ++t)
    file->data->takes.push_back({100 * t, 100, zones[t], std::exp2(-zones[t] / 1200.0)});
  return file;
}

// Plucks the string and, when it was sounding, lets the deferred restart happen: the take the
// pluck chose is then the voice's region.
int32_t pluckedTake(TampuraString& s) {
  s.pluck();
  // The block is as long as the one given to prepare(), 64 frames, and serves as both channels
  // since only the restart matters here.
  float block[64] = {};
  s.applyPendingRestart(1, block, block, 64);
  // Takes begin at multiples of 100, so a region beginning at 300 is take 3.
  return s.playback.begin() / 100;
}

}  // namespace

TEST(TampuraString, EachPluckOfASetPlaysAnotherTakeOfTheZoneNearestItsPitch) {
  auto file = loadedSet();
  TampuraString s;
  s.prepare(44100.0f, 64);
  ASSERT_TRUE(s.setStringFile(file.get()));
  // The zones lie at 0 and -12 semitones and meet halfway at -6, so two of these pitches fall on
  // each side.
  for (int semitones : {0, -4, -8, -11}) {
    SCOPED_TRACE(semitones);
    s.setSemitones(static_cast<int16_t>(semitones));
    const bool low = semitones < -6;
    // No take has the number -1, so the first pluck at each pitch passes the check against the
    // last one. Bit n of `seen` is set once take n has played.
    int32_t last = -1, seen = 0;
    float quietest = 10.0f, loudest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      const int32_t take = pluckedTake(s);
      EXPECT_EQ(take >= 3, low) << "take " << take;
      // No take plays twice running, so the low zone with its two takes has to alternate.
      EXPECT_NE(take, last);
      last = take;
      seen |= 1 << take;
      // The zone's step, a little out of tune.
      const double detune =
          1200.0 * std::log2(s.playback.takeStep.get() / file->data->takes[take].step);
      EXPECT_LE(std::abs(detune), TampuraString::kPluckDetuneCents + 1e-9);
      quietest = std::min(quietest, s.pluckLevel.get());
      loudest = std::max(loudest, s.pluckLevel.get());
    }
    // Bits 3 and 4 are the low takes, bits 0 to 2 the others; 60 plucks have to reach every take
    // of the zone and none outside it.
    EXPECT_EQ(seen, low ? 0b11000 : 0b00111);
    EXPECT_GE(20.0 * std::log10(quietest), -1.2);
    EXPECT_LE(20.0 * std::log10(loudest), 1.2);
    // The limits above would also hold for a constant level. This asks for a real spread, more
    // than 1 dB between the quietest and the loudest pluck.
    EXPECT_GT(20.0 * std::log10(loudest / quietest), 1.0);
  }
}

TEST(TampuraString, WithoutVariationASetPlaysItsZonesFirstTakeAsItIs) {
  auto file = loadedSet();
  TampuraString s;
  s.prepare(44100.0f, 64);
  ASSERT_TRUE(s.setStringFile(file.get()));
  s.variation.set(0.0f);
  s.setSemitones(-12);
  for (int i = 0; i < 5; ++i) {
    // Take 3 is the first of the -1200 zone, and without variation it may repeat on successive
    // plucks.
    EXPECT_EQ(pluckedTake(s), 3);
    EXPECT_EQ(s.pluckLevel.get(), 1.0f);
    EXPECT_EQ(s.playback.takeStep.get(), 2.0);
  }
  // A user's file after the set plays at its own step and level again.
  auto plain = loadedFile("plain.wav", 300);
  // Attaching the file is enough to reset step and level; no pluck comes between this and the
  // checks.
  ASSERT_TRUE(s.setStringFile(plain.get()));
  EXPECT_EQ(s.playback.takeStep.get(), 1.0);
  EXPECT_EQ(s.pluckLevel.get(), 1.0f);
  EXPECT_EQ(s.playback.end(), 300);
}
