// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "samples/AudioData.h"
#include "samples/SampleTakes.h"
#include "tests/support/TempDir.h"

// Feeds hand-written take tables to the parser, first as plain text and then from a file, and
// checks the takes that come back. A table is held against a frame count, passed in directly for
// text and taken from the audio record for a file. Text without a table is accepted as no takes,
// while a faulty table is reported as broken and also gives no takes.
TEST(SampleTakes, ATableListsEachTakeWithItsZoneStep) {
  bool broken = true;
  const auto takes =
      sample_takes::parse("takes=3\ntake=0,0,100\ntake=-1200,100,50\ntake=700,150,50\n", 200,
                          broken);
  EXPECT_FALSE(broken);
  ASSERT_EQ(takes.size(), 3u);
  EXPECT_EQ(takes[1].begin, 100);
  EXPECT_EQ(takes[1].frames, 50);
  EXPECT_EQ(takes[1].zoneCents, -1200);
  EXPECT_EQ(takes[0].step, 1.0);
  EXPECT_DOUBLE_EQ(takes[1].step, 2.0);  // an octave below the set's note plays twice as fast
  // The step is 2 to the power of minus cents over 1200, so a zone 700 cents up plays at about
  // 0.667.
  EXPECT_DOUBLE_EQ(takes[2].step, std::exp2(-700.0 / 1200.0));
}

TEST(SampleTakes, NoTableIsNoTakesAndABrokenOneIsRefused) {
  struct Case {
    const char* what;
    const char* text;
    bool broken;
  };
  const Case cases[] = {
      {"no table (filler only)", "", false},
      {"some other header text", "comment=hello\n", false},
      {"no takes", "takes=0\n", true},
      {"more takes than allowed", "takes=65\n", true},
      {"fewer lines than it says", "takes=2\ntake=0,0,10\n", true},
      {"a take past the frames", "takes=1\ntake=0,150,51\n", true},
      {"a negative first frame", "takes=1\ntake=0,-1,10\n", true},
      {"an empty take", "takes=1\ntake=0,0,0\n", true},
      {"a zone too far off", "takes=1\ntake=4801,0,10\n", true},
      {"a number with trailing text", "takes=1\ntake=0,0,10x\n", true},
      {"a number that overflows", "takes=1\ntake=0,0,99999999999999999999\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as the opposite of the expected answer, so the check passes only if the parser sets
    // the flag in both outcomes.
    bool broken = !c.broken;
    EXPECT_TRUE(sample_takes::parse(c.text, 200, broken).empty());
    EXPECT_EQ(broken, c.broken);
  }
}

TEST(SampleTakes, ReadsTheTableBetweenTheHeaderLineAndTheData) {
  fixtures::TempDir dir;
  const std::string path = dir.file("set.spcmi");
  const std::string header = "ver=1,ch=1,bps=2,sr=44100,frames=8,dataStart=128,name=set\n"
                             "takes=2\ntake=0,0,4\ntake=-1200,4,4\n";
  // Zero bytes fill the header up to the 128 that dataStart declares; the last 16 bytes are 8 mono
  // frames of 2 bytes.
  std::string bytes = header + std::string(128 - header.size(), '\0') + std::string(16, '\0');
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  AudioData data;
  // The table is checked against this count, so it is set before the read: the second take ends at
  // 4 + 4 = 8 and just fits.
  data.frames = 8;
  ASSERT_TRUE(sample_takes::read(path, data));
  ASSERT_EQ(data.takes.size(), 2u);
  EXPECT_EQ(data.takes[1].begin, 4);
  // The second take still ends at 8, now past the 6 frames, and the takes of the earlier read must
  // not survive the refusal.
  data.frames = 6;  // a table that does not fit what was decoded
  EXPECT_FALSE(sample_takes::read(path, data));
  EXPECT_TRUE(data.takes.empty());
}
