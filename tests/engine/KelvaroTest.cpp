// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Kelvaro.h"
#include "PluginVersion.h"
#include "engine/ProcessRandom.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using Starts = std::array<int32_t, 5>;

// StartsWithTheDefaultSettings expects this number to read as "1.3.0", so a new plugin version
// needs that expectation changed with it.
constexpr int32_t kVersion = kPluginVersion;

// Copies the start cells into a plain array, so that a test can compare a whole schedule at once
// or keep it as a snapshot to hold against a later one.
Starts startsOf(const Kelvaro& engine) {
  Starts s{};
  for (int i = 0; i < 5; ++i) s[i] = engine.scheduler.starts[i].get();
  return s;
}

// Runs one block of the scheduler: the string plucked in it, or -1. The strings have no
// samples, so a pluck shows only as "playing"; it is cleared again for the next block.
int pluckedInNextBlock(Kelvaro& engine) {
  engine.advanceScheduler();
  // Should two strings fall due in the same block, the higher index overwrites the lower, so this
  // helper suits schedules whose starts lie at least a block apart.
  int plucked = -1;
  for (int i = 0; i < 5; ++i) {
    auto& p = engine.voices[i].playback;
    // A pluck may show as the playing flag or as a restart still waiting to be taken, so both
    // count and both are cleared. Leaving either set would report the same pluck again in the next
    // block.
    if (p.playing.get() != 0 || p.restart.pending()) {
      plucked = i;
      p.playing.set(0);
      p.restart.cancel();
    }
  }
  return plucked;
}

// Records the engine's calls to its editor in the order they arrive. Only the on/off entry keeps
// its string index; the other entries drop their argument, so a test that cares which fader or
// pitch changed must extend the log first.
struct EditorLog : TampuraEditorReflectChangeListener {
  void faderChanged(int32_t) override { calls.push_back("fader"); }
  void generalLevelChanged() override { calls.push_back("generalLevel"); }
  void onOffChanged(int32_t s) override { calls.push_back("onOff " + std::to_string(s)); }
  void reservedChanged() override { calls.push_back("reserved"); }
  void noteLengthChanged(int32_t) override { calls.push_back("noteLength"); }
  void pitchChanged(int32_t) override { calls.push_back("pitch"); }
  void generalPitchChanged() override { calls.push_back("generalPitch"); }
  void speedChanged() override { calls.push_back("speed"); }
  void fuzzChanged() override { calls.push_back("fuzz"); }
  std::vector<std::string> calls;
};

}  // namespace

TEST(Kelvaro, StartsWithTheDefaultSettings) {
  Kelvaro engine(kVersion);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(engine.getNoteLength(i), 1000);
    // The settings a getter reports and the cells the scheduler reads are checked separately,
    // because a default could be right in one place and not in the other.
    EXPECT_EQ(engine.scheduler.gaps[i].get(), 1000);
    EXPECT_FALSE(engine.isOn(i));
    EXPECT_FALSE(engine.scheduler.on[i].get());
    EXPECT_EQ(engine.getFader(i), 0.5f);
    EXPECT_EQ(engine.voices[i].playback.quality.get(), InterpolationQuality::High);
  }
  EXPECT_EQ(engine.getQuality(), 2);
  EXPECT_EQ(engine.getSpeed(), 100);
  EXPECT_EQ(engine.scheduler.timeScale.get(), 1.0f);
  EXPECT_EQ(engine.getFuzz(), 0.0f);
  EXPECT_EQ(engine.getGeneralLevel(), 1.0f);
  EXPECT_EQ(engine.scheduler.sampleRate.get(), 44100);
  EXPECT_EQ(engine.scheduler.blockSize.get(), 256);
  // With no string on, no gap counts towards the cycle, so its length is 0.
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 0);
  EXPECT_STREQ(engine.getVersion(), "1.3.0");
}

// The switch lies just above 65536. 66304 is 1 * 65536 + 3 * 256 + 0 and reads 1.3.0, while 65536
// itself is still decimal: 65 thousands, 5 hundreds, 3 tens, the last digit dropped. In the same
// way 1234 gives 1.2.3.
TEST(Kelvaro, VersionTextReadsLargeNumbersAsBytesAndSmallOnesAsDecimalDigits) {
  const std::pair<int32_t, const char*> cases[] = {
      {66304, "1.3.0"}, {65537, "1.0.1"}, {1234, "1.2.3"}, {65536, "65.5.3"}, {0, "0.0.0"}};
  for (const auto& [number, text] : cases) {
    Kelvaro engine(number);
    EXPECT_STREQ(engine.getVersion(), text) << number;
  }
}

TEST(Kelvaro, HandlersRecomputeTheScheduleAtOnceAndKeepThePosition) {
  Kelvaro engine(kVersion);
  // A string starts after the gaps of the strings before it that are on. At 44.1 frames per ms,
  // index 2 starts at (1000 + 800) * 44.1 = 79380, and the cycle is the sum of the gaps, 4600 *
  // 44.1 = 202860.
  const int32_t gaps[] = {1000, 800, 800, 800, 1200};
  for (int i = 0; i < 5; ++i) {
    engine.setNoteLength(i, gaps[i]);
    engine.setOn(i, true);
  }
  EXPECT_EQ(startsOf(engine), (Starts{0, 44100, 79380, 114660, 149940}));
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 202860);
  EXPECT_EQ(engine.getNoteLength(1), 800);
  EXPECT_TRUE(engine.isOn(4));

  engine.scheduler.position.set(1000);
  // A larger speed number stretches the cycle: 200 doubles each start and the length. The position
  // stays at 1000 frames and is not scaled along.
  engine.setSpeed(200);
  EXPECT_EQ(engine.getSpeed(), 200);
  EXPECT_EQ(startsOf(engine), (Starts{0, 88200, 158760, 229320, 299880}));
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 405720);

  // The gap of a string that is off drops out, so index 1 moves to 0 and index 2 to 800 * 88.2 =
  // 70560 at the doubled time scale.
  engine.setOn(0, false);
  EXPECT_FALSE(engine.isOn(0));
  EXPECT_FALSE(engine.scheduler.on[0].get());
  EXPECT_EQ(startsOf(engine), (Starts{0, 0, 70560, 141120, 211680}));

  engine.setNoteLength(1, 400);
  EXPECT_EQ(engine.scheduler.gaps[1].get(), 400);
  EXPECT_EQ(startsOf(engine), (Starts{0, 0, 35280, 105840, 176400}));
  EXPECT_EQ(engine.scheduler.position.get(), 1000);
}

TEST(Kelvaro, FuzzSetterStoresTheAmountAndWaitsForTheNextRecompute) {
  Kelvaro engine(kVersion);
  for (int i = 0; i < 5; ++i) engine.setOn(i, true);
  const Starts before = startsOf(engine);
  // A full amount of 1 means 250 ms, so 0.5 is stored for the scheduler as 125 ms. Unlike the
  // handlers in the test above, this one leaves the start points alone and only raises the flag.
  engine.setFuzz(0.5f);
  EXPECT_EQ(engine.getFuzz(), 0.5f);
  EXPECT_EQ(engine.scheduler.fuzz.get(), 125.0f);
  EXPECT_TRUE(engine.scheduler.fuzzChanged.get());
  EXPECT_EQ(startsOf(engine), before);
}

TEST(Kelvaro, QualityOtherThanOneOrTwoBecomesMediumOnEveryVoice) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}, {3, 0}};
  Kelvaro engine(kVersion);
  for (const auto& [value, expected] : cases) {
    engine.setQuality(value);
    EXPECT_EQ(engine.getQuality(), expected) << value;
    for (const auto& v : engine.voices) {
      EXPECT_EQ(v.playback.quality.get(), static_cast<InterpolationQuality>(expected)) << value;
    }
  }
}

// The value is cut towards zero, and moves one further from zero only when the fraction left is
// above 0.9. So 2.85 reads 2 and 2.95 reads 3, with the same rule mirrored below zero.
TEST(Kelvaro, GeneralCentsAreReadBackByTheIntegerRule) {
  // 2.9 is stored a little above 2.9, so its fraction exceeds 0.9 in single precision.
  const std::pair<float, int32_t> cases[] = {
      {2.85f, 2}, {2.95f, 3}, {-2.95f, -3}, {-2.85f, -2}, {2.9f, 3}, {2.8999f, 2}, {0.0f, 0}};
  Kelvaro engine(kVersion);
  for (const auto& [stored, expected] : cases) {
    engine.tuning.setGeneralCents(stored);
    EXPECT_EQ(engine.getGeneralCents(), expected) << stored;
  }
}

TEST(Kelvaro, SwitchOnTellsTheEditorAndSchedulesTheString) {
  Kelvaro engine(kVersion);
  engine.switchOn(3);  // no editor yet: nobody to tell
  EditorLog editor;
  engine.setEditorReflectChangeListener(&editor);
  engine.switchOn(1);
  EXPECT_TRUE(engine.isOn(1));
  EXPECT_TRUE(engine.scheduler.on[1].get());
  EXPECT_EQ(engine.scheduler.starts[3].get(), 44100);  // after string 2's gap
  // Indices 1 and 3 are on, the latter from the call made before there was a listener, so the
  // cycle holds two gaps of 44100 frames.
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 88200);
  EXPECT_EQ(editor.calls, (std::vector<std::string>{"onOff 1"}));

  editor.calls.clear();
  // Strings that are already on are reported again, so the editor hears of each index in order
  // whatever the state before.
  engine.switchOnAll();
  EXPECT_EQ(editor.calls, (std::vector<std::string>{"onOff 0", "onOff 1", "onOff 2", "onOff 3",
                                                     "onOff 4"}));
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 5 * 44100);
}

// Five strings of 100 ms at 44100 Hz in blocks of 256 frames: starts 0, 4410, 8820, 13230,
// 17640, cycle 22050 frames (86 blocks and a bit). The random sequence is fixed.
class KelvaroCycle : public ::testing::Test {
protected:
  void SetUp() override {
    // The generator is shared by the whole process. Seeding here, after the engine member was
    // built, gives each test the same sequence whatever ran before it.
    ProcessRandom::seed(20240724);
    engine.changeBlockSize(256);
    for (int i = 0; i < 5; ++i) {
      engine.setNoteLength(i, 100);
      engine.setOn(i, true);
    }
  }

  // Advances block by block up to and including the block in which the position wraps.
  void runPastWrap() {
    // A wrap is seen as the position falling. The bound only ends a cycle that never wraps: the
    // plain one needs 87 blocks at most, and even the strongest fuzz used here stays far below
    // 1000.
    for (int b = 0; b < 1000; ++b) {
      const int32_t before = engine.scheduler.position.get();
      engine.advanceScheduler();
      if (engine.scheduler.position.get() < before) return;
    }
    ADD_FAILURE() << "no wrap";
  }

  // Through a handler that changes nothing else.
  void recompute() { engine.setSpeed(100); }

  static constexpr Starts kPlain = {0, 4410, 8820, 13230, 17640};
  Kelvaro engine{kVersion};
};

TEST_F(KelvaroCycle, BlockSizeChangeRestartsTheCycleAtString1) {
  std::vector<int> plucked;
  for (int b = 0; b < 40; ++b) plucked.push_back(pluckedInNextBlock(engine));
  EXPECT_EQ(plucked[18], 1);  // the first block at or after 4410 starts at 4608
  // Index 2 is due at 8820. Block 34 starts at 8704, too early, and block 35 at 8960, so the pluck
  // falls there.
  EXPECT_EQ(plucked[35], 2);
  const float* mixBefore = engine.mixLeft.get();

  // A mark in the mix buffer: it must be gone after the change, which shows that a buffer that is
  // kept is still cleared.
  engine.mixLeft[0] = 9.0f;
  engine.changeBlockSize(128);
  EXPECT_EQ(engine.scheduler.position.get(), 0);
  EXPECT_EQ(engine.scheduler.blockSize.get(), 128);
  EXPECT_EQ(engine.bufferFrames, 128);
  EXPECT_EQ(engine.mixLeft[0], 0.0f);
  EXPECT_EQ(engine.voices[2].playback.blockSize, 128);
  // The fade ramp is rebuilt for the new block length n. It starts at (n - 1) / n and ends at 0 on
  // the last frame, as the check at 1024 frames shows.
  EXPECT_EQ(engine.voices[2].playback.fadeRamp[0], 127.0f / 128.0f);
  EXPECT_EQ(engine.mixLeft.get(), mixBefore);  // big enough already: kept
  EXPECT_EQ(pluckedInNextBlock(engine), 0);

  engine.changeBlockSize(1024);
  EXPECT_GE(engine.bufferCapacity, 1024);
  EXPECT_EQ(engine.voices[0].playback.fadeRamp[1023], 0.0f);
}

TEST_F(KelvaroCycle, SampleRateChangeTruncatesRestartsAndPreparesTheVoices) {
  for (int b = 0; b < 10; ++b) engine.advanceScheduler();
  engine.changeSampleRate(48000.9);
  // The fraction of the rate is dropped before anything is derived from it, so 100 ms is exactly
  // 4800 frames and the voices get 48000 too.
  EXPECT_EQ(engine.scheduler.sampleRate.get(), 48000);
  EXPECT_EQ(engine.scheduler.position.get(), 0);
  EXPECT_EQ(startsOf(engine), (Starts{0, 4800, 9600, 14400, 19200}));
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 24000);
  for (const auto& v : engine.voices) {
    EXPECT_EQ(v.playback.outputRate.get(), 48000.0f);
    EXPECT_EQ(v.playback.blockSize, 256);
  }
  EXPECT_EQ(pluckedInNextBlock(engine), 0);

  // A rate that is no number stops the cycle instead of producing undefined start points.
  engine.changeSampleRate(std::nan(""));
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 0);
  EXPECT_EQ(pluckedInNextBlock(engine), -1);
}

TEST_F(KelvaroCycle, DisplacementsFollowTheDrawnValues) {
  // String 3 is off and still uses up a random value.
  engine.setOn(2, false);
  engine.setFuzz(0.1f);  // 25 ms
  // The expected values are drawn first, then the same seed is set again so that the engine draws
  // the identical sequence. Any other use of the generator between the second seeding and the
  // recompute would shift it.
  ProcessRandom::seed(7);
  float r[5] = {};
  // The first string is never displaced and uses up no value, so the first draw belongs to index
  // 1.
  for (int i = 1; i < 5; ++i) {
    // The remainder runs from 0 to 65536, and the factor is just under 2 / 65536, so the result
    // runs from -1 to just below 1 before it is scaled to 25 ms. A remainder of 32768 gives almost
    // no displacement.
    r[i] = (static_cast<float>(ProcessRandom::next() % 65537) * 3.0517112e-5f - 1.0f) * 25.0f;
  }
  ProcessRandom::seed(7);
  recompute();

  // The summed gaps before each string, without displacements. Index 2 is off and adds nothing, so
  // index 3 also begins at 200.
  const float beforeMs[5] = {0, 100, 200, 200, 300};
  for (int i = 1; i < 5; ++i) {
    // A start carries its own displacement only, not those of the strings before it. The factors
    // stand in a fixed order because float products round differently in another, and the
    // truncated result must match to the frame.
    const auto expected = static_cast<int32_t>((r[i] + beforeMs[i]) * 1.0f * 44100.0f * 0.001f);
    EXPECT_EQ(engine.scheduler.starts[i].get(), expected) << i;
    // Past the string that is off, each start moves up one place in the plain schedule. The
    // tolerance is 25 ms in frames plus one for truncation.
    EXPECT_NEAR(engine.scheduler.starts[i].get(), kPlain[i < 3 ? i : i - 1], 25 * 44.1 + 1) << i;
  }
  const float accumulated = r[1] + r[2] + r[3] + r[4];
  // The length, unlike the starts, takes the sum of the displacements, including that of the
  // string that is off.
  EXPECT_EQ(engine.scheduler.cycleLength.get(),
            static_cast<int32_t>(1.0f * (400.0f + accumulated) * 44100.0f * 0.001f));
  EXPECT_FALSE(engine.scheduler.fuzzChanged.get());
}

TEST_F(KelvaroCycle, StrongFuzzIsRedrawnAtEveryWrapAndOnlyThere) {
  engine.setFuzz(0.1f);
  recompute();
  Starts current = startsOf(engine);
  EXPECT_NE(current, kPlain);
  for (int cycle = 0; cycle < 3; ++cycle) {
    // The length is compared as well as the starts, since it depends on the same draws and must
    // change with them at the wrap.
    const int32_t length = engine.scheduler.cycleLength.get();
    for (int b = 0; b < 60; ++b) engine.advanceScheduler();  // a cycle lasts 68 blocks or more
    EXPECT_EQ(startsOf(engine), current);
    runPastWrap();
    EXPECT_NE(startsOf(engine), current);
    EXPECT_NE(engine.scheduler.cycleLength.get(), length);
    current = startsOf(engine);
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(current[i], kPlain[i], 25 * 44.1 + 1);
  }
}

TEST_F(KelvaroCycle, OnlyAFuzzAboveTwoMillisecondsIsRedrawnAtAWrap) {
  // The limit is strict: 0.008 * 250 is 2 ms and is kept over the wrap, while 0.0081 gives 2.025
  // ms and is redrawn.
  const std::pair<float, bool> cases[] = {
      {0.004f, false}, {0.008f, false}, {0.0081f, true}, {0.5f, true}};
  for (const auto& [amount, redrawn] : cases) {
    engine.setFuzz(amount);
    recompute();
    const Starts drawn = startsOf(engine);
    // An explicit recompute displaces the strings even for a fuzz below the limit; the limit
    // matters only at a wrap.
    EXPECT_NE(drawn, kPlain) << amount;
    runPastWrap();
    EXPECT_EQ(startsOf(engine) != drawn, redrawn) << amount;
  }
}

TEST_F(KelvaroCycle, AWeakFuzzLeavesEarlierDisplacementsUntilTheNextRecompute) {
  engine.setFuzz(0.1f);
  recompute();
  const Starts strong = startsOf(engine);
  engine.setFuzz(0.004f);  // 1 ms
  // Two wraps pass with a weak amount, and the displacements drawn for 25 ms are still in force,
  // because a wrap does not recompute at this strength.
  runPastWrap();
  runPastWrap();
  EXPECT_EQ(startsOf(engine), strong);

  // The gap is already 100, so this only triggers a recompute. The new draws stay within 1 ms, or
  // 44.1 frames, of the plain starts.
  engine.setNoteLength(0, 100);
  for (int i = 1; i < 5; ++i)
    EXPECT_NEAR(engine.scheduler.starts[i].get(), kPlain[i], 44.1 + 1) << i;
}

TEST_F(KelvaroCycle, ZeroFuzzRemovesTheDisplacementsAtTheEndOfTheNextBlock) {
  engine.setFuzz(0.1f);
  recompute();
  const Starts strong = startsOf(engine);
  engine.setFuzz(0.0f);
  EXPECT_EQ(startsOf(engine), strong);
  EXPECT_EQ(pluckedInNextBlock(engine), 0);  // this block still runs on the old schedule
  // No wrap is needed here: the pending change is taken up after the block's pluck, and the flag
  // is lowered again so that it happens once.
  EXPECT_EQ(startsOf(engine), kPlain);
  EXPECT_EQ(engine.scheduler.cycleLength.get(), 22050);
  EXPECT_FALSE(engine.scheduler.fuzzChanged.get());
}

// The engine's constructor must neither seed again nor draw a value, or the next number would no
// longer be the first one after seed 99. The tests that predict displacements rely on such
// repeatable draws.
TEST(KelvaroRandom, AnEngineDoesNotReseedASeededGenerator) {
  ProcessRandom::seed(99);
  const int32_t expected = ProcessRandom::next();
  ProcessRandom::seed(99);
  Kelvaro engine(kVersion);
  EXPECT_EQ(ProcessRandom::next(), expected);
}

// Sound files picked by name through the engine's cache, read from small WAVE files.
class KelvaroFiles : public ::testing::Test {
protected:
  // A mono 16-bit file whose first sample is `first`; returns its path.
  std::string write(const std::string& name, int32_t first) {
    const std::string path = dir.file(name);
    // An EXPECT, because the fatal ASSERT form cannot be used in a function that returns a value.
    // Writing a name again replaces the file's content, which the cache tests use to tell a fresh
    // read from a kept record.
    EXPECT_TRUE(fixtures::waveFile(fixtures::Pcm{1, 16, {first, 100, 200, 300}}).save(path));
    return path;
  }

  // The first sample the string would play, or NaN when it has none.
  float firstSample(int string) const {
    const AudioData* s = engine.voices[string].playback.sample.get();
    // NaN equals nothing, itself included, so a string without samples can never pass an equality
    // check by accident.
    return s != nullptr && s->loaded ? s->left[0] : std::nanf("");
  }

  // Declared before the engine and so destroyed after it: the folder is there for as long as the
  // engine lives.
  fixtures::TempDir dir;
  Kelvaro engine{kVersion};
};

TEST_F(KelvaroFiles, TheSameFileOnTwoStringsIsLoadedOnce) {
  const std::string a = write("a.wav", 1000);
  ASSERT_TRUE(engine.selectFile(0, a));
  ASSERT_TRUE(engine.selectFile(3, a));
  EXPECT_EQ(engine.voices[0].playback.sample.get(), engine.voices[3].playback.sample.get());
  // The count is per string that uses the entry, not per load, and both voices point at the same
  // decoded record.
  EXPECT_EQ(engine.soundFiles.find(a)->useCount, 2);
  EXPECT_STREQ(engine.voices[3].fileName(), a.c_str());
  EXPECT_EQ(engine.voices[3].playback.end(), 4);
}

TEST_F(KelvaroFiles, AFileNoStringUsesIsReadAgainWhenChosenAgain) {
  const std::string a = write("a.wav", 1000);
  const std::string b = write("b.wav", 2000);
  ASSERT_TRUE(engine.selectFile(0, a));
  ASSERT_TRUE(engine.selectFile(1, a));

  // String 2 still holds a: switching string 1 away and back keeps the decoded record.
  write("a.wav", 3000);
  ASSERT_TRUE(engine.selectFile(0, b));
  ASSERT_TRUE(engine.selectFile(0, a));
  // The file on disk now begins with 3000, so reading 1000 shows that the record came from memory.
  EXPECT_EQ(firstSample(0), 1000.0f / 32768.0f);

  // Once no string uses a, it is unloaded and the next choice reads the changed file.
  ASSERT_TRUE(engine.selectFile(0, b));
  ASSERT_TRUE(engine.selectFile(1, b));
  // The entry itself remains and can still be found by name; only its samples are released when
  // the last string leaves it.
  EXPECT_EQ(engine.soundFiles.find(a)->data, nullptr);
  ASSERT_TRUE(engine.selectFile(1, a));
  EXPECT_EQ(firstSample(1), 3000.0f / 32768.0f);
  EXPECT_EQ(firstSample(0), 2000.0f / 32768.0f);

  // Choosing the file a string already uses keeps it loaded.
  ASSERT_TRUE(engine.selectFile(1, a));
  EXPECT_EQ(firstSample(1), 3000.0f / 32768.0f);
}

TEST_F(KelvaroFiles, ANameLongerThanAStringKeepsIsRefusedAndTheStringKeepsItsFile) {
  const std::string a = write("a.wav", 1000);
  ASSERT_TRUE(engine.selectFile(0, a));
  // A real file whose path is longer than the name a string keeps and a saved state writes.
  std::string folders;
  // The path grows by folders of 100 letters, since file systems commonly limit a single name to
  // 255 bytes. Each level has to be created before the next can go inside it.
  while (dir.file(folders).size() < TampuraString::kFileNameCapacity) {
    folders += std::string(100, 'd') + "/";
    std::filesystem::create_directory(dir.file(folders));
  }
  const std::string longName = write(folders + "long.wav", 2000);
  EXPECT_FALSE(engine.selectFile(0, longName));
  EXPECT_FALSE(engine.selectFileForAll(longName));
  EXPECT_STREQ(engine.voices[0].fileName(), a.c_str());
  EXPECT_EQ(firstSample(0), 1000.0f / 32768.0f);
  // The name is refused before the cache hears of it, whereas a missing file of acceptable length
  // does leave an entry.
  EXPECT_EQ(engine.soundFiles.find(longName), nullptr);
}

TEST_F(KelvaroFiles, AMissingFileStaysMarkedAndTheStringSilent) {
  const std::string missing = dir.file("missing.wav");
  // The load fails, but the string takes the name all the same. That keeps the entry in use, which
  // is why string 5 gets the old failure further down.
  EXPECT_FALSE(engine.selectFile(2, missing));
  const TampuraSoundFile* entry = engine.soundFiles.find(missing);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->loadAttempted);
  EXPECT_EQ(entry->data, nullptr);
  EXPECT_TRUE(std::isnan(firstSample(2)));
  EXPECT_EQ(engine.voices[2].playback.end(), 0);

  // While the entry is in use the name is not tried again, even once the file exists.
  write("missing.wav", 1000);
  EXPECT_FALSE(engine.selectFile(4, missing));
  EXPECT_TRUE(std::isnan(firstSample(4)));
}

namespace {

// Lets every load but string 3's fail, to see how the results of the five attempts combine.
class OnlyThirdLoads : public Kelvaro {
public:
  OnlyThirdLoads(std::string good, std::string bad)
      : Kelvaro(kVersion), goodPath(std::move(good)), badPath(std::move(bad)) {}
  // Called through selectFileForAll, which goes through this virtual method for each string. The
  // path passed in is ignored and replaced by the good or the bad one, and the index is logged
  // before the load, so failed attempts count too.
  bool selectFile(int32_t stringIndex, const std::string&) override {
    attempts.push_back(stringIndex);
    return Kelvaro::selectFile(stringIndex, stringIndex == 2 ? goodPath : badPath);
  }
  std::string goodPath, badPath;
  std::vector<int32_t> attempts;
};

}  // namespace

TEST_F(KelvaroFiles, SelectingForAllSucceedsWhenOnlyTheThirdStringLoads) {
  OnlyThirdLoads third(write("a.wav", 1000), dir.file("missing.wav"));
  EXPECT_TRUE(third.selectFileForAll("any"));
  // Neither the failures before the third string nor its success ends the loop: each string gets
  // its attempt, and one success is enough for a true result.
  EXPECT_EQ(third.attempts, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_NE(third.voices[2].playback.sample.get(), nullptr);
  // The last string stays without frames although the call as a whole succeeded, so a true result
  // does not mean that every string can sound.
  EXPECT_EQ(third.voices[4].playback.end(), 0);

  OnlyThirdLoads none(dir.file("missing.wav"), dir.file("missing.wav"));
  EXPECT_FALSE(none.selectFileForAll("any"));
}
