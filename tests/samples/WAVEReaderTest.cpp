// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/ReaderHarness.h"
#include "tests/support/SoundFixtures.h"

using fixtures::ByteWriter;
using fixtures::decodeWave;
using fixtures::Pcm;
using fixtures::riffChunk;
using fixtures::waveFile;
using fixtures::waveFmtBody;

namespace {

// Builds WAVE files byte by byte, decodes them into an AudioData record and checks the float
// planes and the counts that describe them. Well-formed files come first, then unusual chunk
// layouts, data sizes that disagree with the file, samples crossing read blocks, and files that
// must be refused. The last test decodes into one record repeatedly, to show that nothing carries
// over from one load to the next.
constexpr float k16 = 1.0f / 32768.0f;
// The scale is a power of two and a 24-bit sample fits a float's precision, so the products are
// exact and the tests can compare with EXPECT_EQ.
constexpr float k24 = 1.0f / 8388608.0f;

// Gives n evenly spaced samples: ramp(8, -4000, 1000) runs from -4000 to 3000.
std::vector<int32_t> ramp(int n, int32_t start, int32_t step) {
  std::vector<int32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(start + i * step);
  return v;
}

}  // namespace

TEST(WAVEReader, DecodesMono16IntoOnePlane) {
  // Holds zero, the smallest steps on both sides and both 16-bit extremes, where a sign or scale
  // mistake would show.
  const Pcm pcm{1, 16, {0, 1, -1, 32767, -32768, 16384}};
  AudioData d;
  ASSERT_TRUE(decodeWave(waveFile(pcm, 48000), d));
  EXPECT_TRUE(d.loaded);
  EXPECT_EQ(d.sampleRate, 48000.0f);
  EXPECT_EQ(d.channels, 1);
  EXPECT_EQ(d.frames, 6);
  EXPECT_EQ(d.sampleCount, 6);
  EXPECT_EQ(d.left, d.data.get());
  // A mono record points both channels at the same plane, so code reading left and right needs no
  // special case.
  EXPECT_EQ(d.right, d.data.get());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.data[i], static_cast<float>(pcm.samples[i]) * k16) << i;
}

TEST(WAVEReader, DecodesStereo24IntoTwoPlanesWithFullScale) {
  const Pcm pcm{2, 24, {8388607, -8388608, 1, -1, 0x123456, -0x123456}};
  AudioData d;
  ASSERT_TRUE(decodeWave(waveFile(pcm), d));
  ASSERT_EQ(d.frames, 3);
  EXPECT_EQ(d.channelStride, 3);
  // The planes lie one after the other in a single buffer, and the right one begins channelStride
  // samples in, here 3.
  EXPECT_EQ(d.right, d.data.get() + 3);
  EXPECT_EQ(d.left[0], 8388607.0f / 8388608.0f);
  EXPECT_EQ(d.right[0], -1.0f);
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(d.left[f], static_cast<float>(pcm.samples[2 * f]) * k24);
    EXPECT_EQ(d.right[f], static_cast<float>(pcm.samples[2 * f + 1]) * k24);
  }
}

TEST(WAVEReader, KeepsTheFirstTwoOfThreeOrMoreChannels) {
  // Two interleaved frames of three channels; in the record, plane one takes items 0 and 1, plane
  // two 2 and 3, plane three 4 and 5.
  const Pcm pcm{3, 16, {100, 200, 300, 101, 201, 301}};
  AudioData d;
  ASSERT_TRUE(decodeWave(waveFile(pcm), d));
  EXPECT_EQ(d.channels, 3);
  EXPECT_EQ(d.frames, 2);
  EXPECT_EQ(d.sampleCount, 6);  // sized for every channel
  EXPECT_EQ(d.left[0], 100 * k16);
  EXPECT_EQ(d.left[1], 101 * k16);
  EXPECT_EQ(d.right[0], 200 * k16);
  EXPECT_EQ(d.right[1], 201 * k16);
  EXPECT_EQ(d.data[4], 0.0f);  // the third plane stays silent
  EXPECT_EQ(d.data[5], 0.0f);
}

// Header layouts that must all decode the same two frames.
TEST(WAVEReader, AcceptsHeaderVariants) {
  const Pcm pcm{1, 16, {1000, -1000}};
  const auto data = riffChunk("data", fixtures::pcmBytes(pcm, false));
  // Writes the declared size apart from the body, so the two can disagree: fmtOf(14, 0) declares
  // 14 bytes but still holds all 16.
  auto fmtOf = [](uint32_t declared, size_t extra) {
    ByteWriter w;
    w.text("fmt ").u32le(declared).append(waveFmtBody(1, 16)).zeros(extra);
    return w.bytes;
  };
  // The body is nine bytes long, so the reader must step over a pad byte to find the next chunk.
  const std::vector<uint8_t> list = riffChunk("LIST", ByteWriter().text("INFOabcde").bytes);
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> chunks;
  } cases[] = {
      {"fmt of 18 bytes", {fmtOf(18, 2), data}},
      {"fmt of 40 bytes", {fmtOf(40, 24), data}},
      {"fmt declared below 16: all 16 field bytes read, nothing skipped", {fmtOf(14, 0), data}},
      {"odd chunk with pad byte before fmt", {list, fmtOf(16, 0), data}},
      {"chunks between fmt and data",
       {fmtOf(16, 0), riffChunk("fact", ByteWriter().u32le(2).bytes), list, data}},
  };
  for (const auto& c : cases) {
    // A fresh record for each layout, so a result from the previous one cannot satisfy the checks.
    AudioData d;
    ASSERT_TRUE(decodeWave(waveFile(c.chunks), d)) << c.what;
    ASSERT_EQ(d.frames, 2) << c.what;
    EXPECT_EQ(d.left[0], 1000 * k16) << c.what;
    EXPECT_EQ(d.left[1], -1000 * k16) << c.what;
  }
}

TEST(WAVEReader, RoundsAnIncompleteLastFrameDown) {
  // Stereo 16-bit: 2 frames and 3 stray bytes.
  ByteWriter body = ByteWriter().u16le(1).u16le(2).u16le(3).u16le(4).raw({9, 9, 9});
  AudioData d;
  ASSERT_TRUE(decodeWave(
      waveFile({riffChunk("fmt ", waveFmtBody(2, 16)), riffChunk("data", body.bytes)}), d));
  // The body has 8 + 3 = 11 bytes, and at 4 bytes a frame that makes 2 whole frames.
  EXPECT_EQ(d.frames, 2);
  EXPECT_EQ(d.left[1], 3 * k16);
  EXPECT_EQ(d.right[1], 4 * k16);
}

TEST(WAVEReader, FileEndingInsideTheDataLoadsTheFramesPresent) {
  const Pcm pcm{2, 24, ramp(8, -4000, 1000)};
  // The data chunk comes last and declares 600 bytes, or 100 frames of 6 bytes, with its samples
  // appended afterwards.
  ByteWriter file = waveFile({riffChunk("fmt ", waveFmtBody(2, 24)),
                              ByteWriter().text("data").u32le(6 * 100).bytes});
  file.append(fixtures::pcmBytes(pcm, false)).raw({1, 2});  // 4 frames and a broken sample
  AudioData d;
  ASSERT_TRUE(decodeWave(file, d));
  // Only 24 + 2 = 26 bytes follow the chunk header, so 4 frames are complete and the broken sample
  // is dropped.
  EXPECT_EQ(d.frames, 4);
  EXPECT_EQ(d.right[3], 3000 * k24);
}

TEST(WAVEReader, GigabyteDataSizeInATinyFileSizesNothingBeyondTheFile) {
  // Declares almost 4 GB but holds 2 bytes; the frame count has to come from what is present,
  // which is one sample.
  ByteWriter file = waveFile({riffChunk("fmt ", waveFmtBody(1, 16)),
                              ByteWriter().text("data").u32le(0xFFFFFFF0u).u16le(7).bytes});
  AudioData d;
  ASSERT_TRUE(decodeWave(file, d));
  EXPECT_EQ(d.frames, 1);
  EXPECT_EQ(d.left[0], 7 * k16);
}

TEST(WAVEReader, DecodesSamplesSplitAcrossReadBlocks) {
  // 24-bit stereo over several 65,536-byte blocks: samples straddle the block ends.
  const int frames = 40000;
  Pcm pcm{2, 24, {}};
  // Both formulas stay within -4194304 to 4194303, inside the 24-bit range. The channels use
  // different multipliers, so swapped or shifted samples show up as mismatches.
  for (int f = 0; f < frames; ++f) {
    pcm.samples.push_back((f * 977) % 8388608 - 4194304);
    pcm.samples.push_back(-((f * 313) % 8388608) + 4194303);
  }
  // A 1-byte-odd chunk first shifts the data off the 3-byte grid of the blocks.
  AudioData d;
  ASSERT_TRUE(decodeWave(waveFile({riffChunk("junk", {1}), riffChunk("fmt ", waveFmtBody(2, 24)),
                                   riffChunk("data", fixtures::pcmBytes(pcm, false))}),
                         d));
  ASSERT_EQ(d.frames, frames);
  // Each frame is checked, since a mistake at a block end may damage just one sample.
  for (int f = 0; f < frames; ++f) {
    ASSERT_EQ(d.left[f], static_cast<float>(pcm.samples[2 * f]) * k24) << f;
    ASSERT_EQ(d.right[f], static_cast<float>(pcm.samples[2 * f + 1]) * k24) << f;
  }
}

TEST(WAVEReader, RefusesWhatItCannotDecode) {
  const auto fmt16 = riffChunk("fmt ", waveFmtBody(1, 16));
  const auto data = riffChunk("data", {1, 0, 2, 0});
  // Makes the 12-byte opening with either tag replaced, so the valid chunks added later leave the
  // tag as the only reason to refuse.
  auto riffWith = [](const char* riff, const char* wave) {
    ByteWriter w;
    w.text(riff).u32le(36).text(wave);
    return w;
  };
  // Takes the file by value, so cutting it short leaves the caller's bytes alone. Cutting to 30
  // leaves 12 bytes of opening, 8 of chunk header and 10 of the 16 format bytes.
  auto truncated = [](ByteWriter w, size_t size) {
    w.bytes.resize(size);
    return w;
  };
  ByteWriter notRiff = riffWith("RIFX", "WAVE");
  notRiff.append(fmt16).append(data);
  ByteWriter notWave = riffWith("RIFF", "AVI ");
  notWave.append(fmt16).append(data);
  struct Case {
    const char* what;
    ByteWriter file;
  } cases[] = {
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"float format tag", waveFile({riffChunk("fmt ", waveFmtBody(1, 32, 44100, 3)), data})},
      {"8-bit", waveFile({riffChunk("fmt ", waveFmtBody(1, 8)), data})},
      {"32-bit integer", waveFile({riffChunk("fmt ", waveFmtBody(1, 32)), data})},
      {"4 bits per sample", waveFile({riffChunk("fmt ", waveFmtBody(1, 4)), data})},
      {"zero channels", waveFile({riffChunk("fmt ", waveFmtBody(0, 16)), data})},
      {"data before fmt", waveFile({data, fmt16})},
      {"no data chunk", waveFile({fmt16})},
      {"ends inside the fmt fields", truncated(waveFile({fmt16, data}), 30)},
      {"empty file", ByteWriter()},
  };
  for (const auto& c : cases) {
    AudioData d;
    EXPECT_FALSE(decodeWave(c.file, d)) << c.what;
    // A refusal must show in the record as well as in the return value.
    EXPECT_FALSE(d.loaded) << c.what;
  }
  AudioData d;
  // Calls the reader directly, because this case needs a path that cannot be opened and not a set
  // of bytes.
  EXPECT_FALSE(sharedWaveReader().openFile("/nonexistent/dir/x.wav", d));
}

TEST(WAVEReader, ReusedRecordIsClearedFirst) {
  AudioData d;
  // Loads 10 stereo frames first, so the one-frame mono load that follows would reveal any
  // leftover count or pointer.
  ASSERT_TRUE(decodeWave(waveFile(Pcm{2, 16, ramp(20, 0, 5)}), d));
  ASSERT_TRUE(decodeWave(waveFile(Pcm{1, 16, {42}}), d));
  EXPECT_EQ(d.channels, 1);
  EXPECT_EQ(d.frames, 1);
  // After the stereo load this pointed at a second plane; it must return to the start of the new
  // buffer.
  EXPECT_EQ(d.right, d.data.get());
  // A failed load also clears the record: the samples of the previous success are released and not
  // left looking valid.
  EXPECT_FALSE(decodeWave(ByteWriter().text("junk"), d));
  EXPECT_FALSE(d.loaded);
  EXPECT_EQ(d.data, nullptr);
}
