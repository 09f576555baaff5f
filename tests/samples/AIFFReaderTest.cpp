// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/ReaderHarness.h"
#include "tests/support/SoundFixtures.h"

using fixtures::aiffFile;
using fixtures::ByteWriter;
using fixtures::commBody;
using fixtures::decodeAiff;
using fixtures::iffChunk;
using fixtures::Pcm;
using fixtures::pcmBytes;
using fixtures::ssndBody;

namespace {
// Builds AIFF and AIFC files in memory, chunk by chunk, and checks what the reader makes of them.
// Fixture helpers produce the bytes, decodeAiff fills an AudioData, and the samples are compared
// with the integers that went in, times a scale. Tables of cases vary one feature of the file at a
// time, naming the case in the failure message. Files that must be refused are also checked to
// leave the data marked as not loaded.
constexpr float k16 = 1.0f / 32768.0f;
// Both scales are powers of two and samples of up to 24 bits fit a float's mantissa, so the
// products are exact and can be compared with EXPECT_EQ.
constexpr float k24 = 1.0f / 8388608.0f;
}  // namespace

TEST(AIFFReader, DecodesPlainBigEndianAiff) {
  // The values cover both signs and both ends of the range; -32768 becomes exactly -1, while 32767
  // stays just below 1.
  const Pcm mono16{1, 16, {1, -1, 32767, -32768}};
  AudioData d;
  ASSERT_TRUE(decodeAiff(aiffFile(mono16, 22050), d));
  EXPECT_EQ(d.sampleRate, 22050.0f);
  EXPECT_EQ(d.channels, 1);
  ASSERT_EQ(d.frames, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.left[i], static_cast<float>(mono16.samples[i]) * k16);

  const Pcm stereo24{2, 24, {8388607, -8388608, 0x345678, -2}};
  // The same AudioData is decoded into again, so the mono result must be fully replaced.
  ASSERT_TRUE(decodeAiff(aiffFile(stereo24), d));
  ASSERT_EQ(d.frames, 2);
  // The file interleaves the channels, but memory holds all left samples first, so the right
  // channel starts after two frames.
  EXPECT_EQ(d.right, d.data.get() + 2);
  EXPECT_EQ(d.left[0], 8388607 * k24);
  EXPECT_EQ(d.right[0], -1.0f);
  EXPECT_EQ(d.left[1], 0x345678 * k24);
  EXPECT_EQ(d.right[1], -2 * k24);
}

// AIFC compression types: "sowt" is little-endian; every other type decodes as big-endian.
TEST(AIFFReader, ChoosesTheByteOrderFromTheCompressionType) {
  // The two bytes of 0x1234 differ, so the wrong order would give 0x3412 and fail.
  const Pcm pcm{2, 16, {0x1234, -0x1234, 5, -6}};
  struct Case {
    const char* type;
    bool littleEndian;
  } cases[] = {{"sowt", true}, {"NONE", false}, {"twos", false}, {"ima4", false}};
  for (const auto& c : cases) {
    // The name in the common chunk is free text that must not influence the choice of byte order.
    const auto file = aiffFile({iffChunk("COMM", commBody(2, 2, 16, 44100, c.type, "not a name")),
                                iffChunk("SSND", ssndBody(pcmBytes(pcm, !c.littleEndian)))},
                               "AIFC");
    AudioData d;
    ASSERT_TRUE(decodeAiff(file, d)) << c.type;
    EXPECT_EQ(d.left[0], 0x1234 * k16) << c.type;
    EXPECT_EQ(d.right[0], -0x1234 * k16) << c.type;
    EXPECT_EQ(d.right[1], -6 * k16) << c.type;
  }
  // The chunk sizes are consistent, one frame of four bytes, so the refusal is due to the format.
  const auto float32 = aiffFile({iffChunk("COMM", commBody(1, 1, 32, 44100, "fl32", "float")),
                                 iffChunk("SSND", ssndBody({0, 0, 0, 0}))},
                                "AIFC");
  AudioData d;
  EXPECT_FALSE(decodeAiff(float32, d));
}

TEST(AIFFReader, ConvertsTheExtendedSampleRate) {
  // The first two bytes hold the sign and an exponent biased by 16383: 0x400E is 16398, so the
  // exponent is 15. The mantissa's top 16 bits, 0xAC44, then read directly as the integer 44100.
  const uint8_t r44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(AIFFReader::extendedToDouble(r44100), 44100.0);
  const uint8_t r48000[10] = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(AIFFReader::extendedToDouble(r48000), 48000.0);
  // 0x3FFE gives exponent -1, and the mantissa's leading bit stands for 1, so the value is 0.5.
  const uint8_t half[10] = {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(AIFFReader::extendedToDouble(half), 0.5);
  // Only the top bit differs from the bytes for 44100, which flips the sign.
  const uint8_t negative[10] = {0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(AIFFReader::extendedToDouble(negative), -44100.0);
  const uint8_t zero[10] = {};
  EXPECT_EQ(AIFFReader::extendedToDouble(zero), 0.0);
  // An exponent of all ones with a zero mantissa means infinity.
  const uint8_t infinite[10] = {0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::isinf(AIFFReader::extendedToDouble(infinite)));
  // The low mantissa word counts too: 1 + 2^-32 at exponent 0.
  const uint8_t low[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0x80, 0, 0, 0};
  EXPECT_EQ(AIFFReader::extendedToDouble(low), 1.0 + std::ldexp(1.0, -32));
}

TEST(AIFFReader, AcceptsLayoutVariants) {
  const Pcm pcm{1, 16, {300, -300}};
  const auto samples = pcmBytes(pcm, true);
  // The common chunk promises two frames, which every layout below must deliver.
  const auto comm = iffChunk("COMM", commBody(1, 2, 16, 44100));
  // Three bytes of text are followed by a pad byte outside the chunk's size; a reader that did not
  // skip it would look for the next chunk one byte early.
  const auto name = iffChunk("NAME", ByteWriter().text("odd").bytes);  // padded odd chunk
  const auto marker = iffChunk("MARK", ByteWriter().u16be(0).bytes);
  ByteWriter comm20;  // 2 stray bytes after the 18 field bytes
  comm20.text("COMM").u32be(20).append(commBody(1, 2, 16, 44100)).raw({0xAA, 0xBB});
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> chunks;
  } cases[] = {
      {"chunks before and between", {name, comm, marker, iffChunk("SSND", ssndBody(samples))}},
      {"SSND offset of 4", {comm, iffChunk("SSND", ssndBody(samples, 4))}},
      {"common chunk of 20 bytes", {comm20.bytes, iffChunk("SSND", ssndBody(samples))}},
      {"sound data longer than the frames",
       {comm, iffChunk("SSND", ssndBody(ByteWriter().append(samples).u16be(77).bytes))}},
  };
  for (const auto& c : cases) {
    AudioData d;
    ASSERT_TRUE(decodeAiff(aiffFile(c.chunks), d)) << c.what;
    // The count comes from the common chunk, so the extra sample 77 in the last case is not
    // loaded.
    ASSERT_EQ(d.frames, 2) << c.what;
    EXPECT_EQ(d.left[0], 300 * k16) << c.what;
    EXPECT_EQ(d.left[1], -300 * k16) << c.what;
  }
}

TEST(AIFFReader, FileEndingInsideTheSoundDataLoadsTheFramesPresent) {
  // The chunk size passes the length check; the file holds only 3 of the 1000 frames.
  ByteWriter file = aiffFile({iffChunk("COMM", commBody(1, 1000, 16, 44100)),
                              ByteWriter().text("SSND").u32be(8 + 2000).u32be(0).u32be(0)
                                  .u16be(1).u16be(2).u16be(3).bytes});
  AudioData d;
  ASSERT_TRUE(decodeAiff(file, d));
  // The declared 2008 bytes are 8 header bytes plus 1000 frames of 2, but only 6 sample bytes
  // follow. A cut-off file is accepted, unlike a chunk whose declared size is too small for its
  // frames.
  EXPECT_EQ(d.frames, 3);
  EXPECT_EQ(d.left[2], 3 * k16);
}

TEST(AIFFReader, RefusesWhatItCannotDecode) {
  const auto comm = iffChunk("COMM", commBody(1, 2, 16, 44100));
  // Four sample bytes match the two frames of comm, so each file reusing both is refused for its
  // own defect.
  const auto ssnd = iffChunk("SSND", ssndBody({0, 1, 0, 2}));
  auto formWith = [](const char* form, const char* type) {
    ByteWriter w;
    w.text(form).u32be(100).text(type);
    return w;
  };
  ByteWriter notForm = formWith("RIFF", "AIFF");
  notForm.append(comm).append(ssnd);
  ByteWriter notAiff = formWith("FORM", "8SVX");
  notAiff.append(comm).append(ssnd);
  ByteWriter blockSize;
  // The size of 12 covers offset, block size and two samples, so only the block size of 4 is
  // unusual.
  blockSize.text("SSND").u32be(12).u32be(0).u32be(4).u16be(1).u16be(2);
  ByteWriter hugeFrames;  // the largest declared size still holds fewer than 2^32 samples
  // The frame count paired with this is 0x80000000 in two channels: 2^32 samples, which wraps to 0
  // in 32 bits and would then seem to need no data at all.
  hugeFrames.text("SSND").u32be(0xFFFFFFF0u).u32be(0).u32be(0).u16be(1);
  struct Case {
    const char* what;
    ByteWriter file;
  } cases[] = {
      {"not FORM", notForm},
      {"neither AIFF nor AIFC", notAiff},
      {"SSND before COMM", aiffFile({ssnd, comm})},
      {"block size not 0", aiffFile({comm, blockSize.bytes})},
      {"no SSND", aiffFile({comm})},
      {"8-bit", aiffFile({iffChunk("COMM", commBody(1, 2, 8, 44100)), ssnd})},
      {"4-bit", aiffFile({iffChunk("COMM", commBody(1, 2, 4, 44100)), ssnd})},
      {"32-bit", aiffFile({iffChunk("COMM", commBody(1, 1, 32, 44100)), ssnd})},
      {"zero channels", aiffFile({iffChunk("COMM", commBody(0, 2, 16, 44100)), ssnd})},
      {"more frames than sound data", aiffFile({iffChunk("COMM", commBody(1, 3, 16, 44100)), ssnd})},
      {"frames x channels beyond 32 bits",
       aiffFile({iffChunk("COMM", commBody(2, 0x80000000u, 16, 44100)), hugeFrames.bytes})},
      {"ends inside COMM", ByteWriter(formWith("FORM", "AIFF")).text("COMM").u32be(18).u16be(1)},
  };
  for (const auto& c : cases) {
    // A fresh AudioData for each case keeps an earlier result from hiding a wrongly set flag.
    AudioData d;
    EXPECT_FALSE(decodeAiff(c.file, d)) << c.what;
    EXPECT_FALSE(d.loaded) << c.what;
  }
}
