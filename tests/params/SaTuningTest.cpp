// SPDX-License-Identifier: ISC
// Sa by note name and A4 reference, and levels in decibels: the conversions front ends share.
#include <gtest/gtest.h>

#include <cmath>

#include "params/LevelDecibels.h"
#include "params/SaTuning.h"
#include "params/VstProgram.h"

namespace {

using sa_tuning::TuningParts;

// The frequency factor the engines make of a tuning.
double factorOf(const TuningParts& t) {
  return std::pow(2.0, (t.semitones + t.cents * 0.01 + t.tenths * 0.001) / 12.0);
}

TEST(SaTuning, MovesTheReferenceToSaWithA4AtItsFrequency) {
  struct Case {
    int32_t sa;
    float a4;
    int32_t reference;
    TuningParts parts;
  };
  const Case cases[] = {
      {48, 440.0f, 48, {0, 0, 0}},    // untouched
      {49, 440.0f, 48, {1, 0, 0}},    // C#3 from the tampura's C3
      {36, 440.0f, 48, {-12, 0, 0}},  // an octave down
      {48, 442.0f, 48, {0, 7, 9}},    // +7.85 cents
      {48, 415.0f, 48, {-1, -1, -3}},  // -101.3 cents: the nearest semitone, then cents, tenths
      {52, 466.0f, 55, {-2, -0, -6}},  // E3 from the G3 reeds, +99.4 cents
      {48, NAN, 48, {0, 0, 0}},       // no A4: the standard one
      {48, 1000.0f, 48, {1, -0, -6}},  // clamped to 466 Hz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sa << " at A4 " << c.a4 << " from " << c.reference);
    const TuningParts t = sa_tuning::tuningForSa(c.sa, c.a4, c.reference);
    EXPECT_EQ(t, c.parts) << t.semitones << " " << t.cents << " " << t.tenths;
    EXPECT_LE(std::abs(t.cents), 50);
    EXPECT_LE(std::abs(t.tenths), 9);
  }
  // Within a twentieth of a cent of the exact pitch anywhere in the ranges.
  for (int32_t sa = sa_tuning::kLowestNote; sa <= sa_tuning::kHighestNote; ++sa) {
    for (float a4 = 415.0f; a4 <= 466.0f; a4 += 0.5f) {
      const double exact = std::pow(2.0, (sa - 52) / 12.0) * a4 / 440.0;
      const double cents = 1200.0 * std::log2(factorOf(sa_tuning::tuningForSa(sa, a4, 52)) / exact);
      ASSERT_LE(std::fabs(cents), 0.051) << sa << " " << a4;
    }
  }
}

TEST(SaTuning, NoteNamesReadAndWriteWithSharpsAndFlats) {
  EXPECT_EQ(sa_tuning::noteName(36), "C2");
  EXPECT_EQ(sa_tuning::noteName(49), "C#3");
  EXPECT_EQ(sa_tuning::noteName(59), "B3");
  EXPECT_EQ(sa_tuning::noteName(0), "C-1");
  for (int32_t note = 0; note < 128; ++note) {
    EXPECT_EQ(sa_tuning::noteFromName(sa_tuning::noteName(note)), note);
  }
  EXPECT_EQ(sa_tuning::noteFromName("db3"), 49);
  EXPECT_EQ(sa_tuning::noteFromName("Cb3"), 47);
  for (const char* bad : {"", "H3", "C", "C#", "C10", "C#33", "3C", "G9x", "Cb-1"}) {
    EXPECT_EQ(sa_tuning::noteFromName(bad), std::nullopt) << bad;
  }
}

TEST(SaTuning, NotesFoldByOctavesIntoTheSaRange) {
  EXPECT_EQ(sa_tuning::foldIntoSaRange(36), 36);
  EXPECT_EQ(sa_tuning::foldIntoSaRange(59), 59);
  EXPECT_EQ(sa_tuning::foldIntoSaRange(60), 48);
  EXPECT_EQ(sa_tuning::foldIntoSaRange(35), 47);
  EXPECT_EQ(sa_tuning::foldIntoSaRange(0), 36);
  EXPECT_EQ(sa_tuning::foldIntoSaRange(127), 55);
  EXPECT_EQ(sa_tuning::foldIntoSaRange(-1000000), 44);
}

TEST(SaTuning, BuiltInSamplesKnowTheirSa) {
  EXPECT_EQ(sa_tuning::builtInSampleNote("::Pancham-20040724-SaSoft"), 48);
  EXPECT_EQ(sa_tuning::builtInSampleNote("::Note-Acc-3-F-440"), 53);
  EXPECT_EQ(sa_tuning::builtInSampleNote("/home/me/sa.wav"), std::nullopt);
  // A program's Sa: its first built-in sample's.
  const VstProgram reeds("G", {"PR_MV_S_1_SEMI=-5", "MV_STRING_FILE_1=/home/me/sa.wav",
                               "MV_STRING_FILE_2=::Note-Acc-3-G-440"});
  EXPECT_EQ(sa_tuning::programSaNote(reeds), 55);
  EXPECT_EQ(sa_tuning::programSaNote(VstProgram("none", {"PR_S_1_SEMI=-5"})), std::nullopt);
}

TEST(LevelDecibels, ReadOnTheEditorsScaleWithAFloorOfSilence) {
  EXPECT_EQ(levelFromDecibels(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(levelFromDecibels(6.0f), 2.0f);
  EXPECT_FLOAT_EQ(levelFromDecibels(-6.0f), 0.5f);
  EXPECT_EQ(levelFromDecibels(9.0f), levelFromDecibels(6.0f));  // the top
  for (float silent : {-90.0f, -1000.0f, -INFINITY, NAN}) {
    EXPECT_EQ(levelFromDecibels(silent), 0.0f);
  }
  EXPECT_EQ(decibelsFromLevel(0.0f), -90.0f);
  EXPECT_EQ(decibelsFromLevel(-1.0f), -90.0f);
  EXPECT_EQ(decibelsFromLevel(1e-9f), -90.0f);
  EXPECT_EQ(decibelsFromLevel(1000.0f), 6.0f);
  // The factors the programs use come back through their decibels, most of them exactly, all
  // within a few millionths.
  for (float level : {1.0f, 0.5f, 0.38f, 0.43f, 0.62f, 2.0f}) {
    EXPECT_EQ(levelFromDecibels(decibelsFromLevel(level)), level) << level;
  }
  for (float level = 0.001f; level < 2.0f; level *= 1.01f) {
    ASSERT_NEAR(levelFromDecibels(decibelsFromLevel(level)) / level, 1.0, 2e-6) << level;
  }
}

}  // namespace
