// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "samples/AudioData.h"
#include "samples/AudioResource.h"
#include "samples/SPCMIReader.h"
#include "tests/support/SpcmiFixtures.h"
#include "tests/support/TempDir.h"

using fixtures::SpcmiHeader;

namespace {

// Builds SPCMI files in memory, saves them to a temporary folder and runs SPCMIReader over them,
// then compares planes, rate and counts with values worked out here, or checks that a refused file
// leaves an empty record. Tests reach the reader through readBytes, which saves the bytes and
// passes the path on, or straight through readFile when there is no file to write. Both return the
// verdict together with the record, so a test can also look at what a failed read left behind.
struct Decoded {
  bool ok = false;
  AudioData data;
};

// The samples belong to the returned record, so they stay usable after the reader is gone.
Decoded readFile(const std::string& path) {
  Decoded d;
  SPCMIReader reader(path);
  d.ok = reader.read(d.data);
  return d;
}

// The folder lives only for this call, which is enough because readFile has finished with the file
// before it returns. A failed save is reported with EXPECT, as ASSERT cannot be used in a function
// that returns a value.
Decoded readBytes(const fixtures::ByteWriter& file) {
  fixtures::TempDir dir;
  const std::string path = dir.file("sample.spcmi");
  EXPECT_TRUE(file.save(path));
  return readFile(path);
}

// Compares a plane with what was expected, naming the first frame that differs.
::testing::AssertionResult planeEquals(const float* plane, const std::vector<float>& expected) {
  // Only as many samples as expected holds are compared. The plane must have at least that many,
  // so callers check the frame count separately where it matters.
  for (size_t i = 0; i < expected.size(); ++i) {
    // Compares bits and not values: 0.0 and -0.0 count as different, and a NaN would match only
    // the same NaN.
    if (std::memcmp(&plane[i], &expected[i], sizeof(float)) != 0) {
      return ::testing::AssertionFailure()
             << "frame " << i << ": " << plane[i] << " instead of " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(SPCMIReader, DecodesStereoSixteenBitFramesIntoPlanes) {
  // The header line, filler up to byte 64, six samples.
  const auto file = fixtures::spcmiFile(
      {.version = 1, .channels = 2, .bytesPerSample = 2, .rate = "44100", .frames = 3,
       .dataStart = 64, .name = "test"},
      fixtures::spcmiIntSamples(2, {100, -200, 32767, -32768, 0, 1}));
  // 64 bytes up to the data start and six samples of two bytes make 76. This checks the fixture
  // before the reader is judged by it.
  ASSERT_EQ(file.bytes.size(), 76u);

  const Decoded d = readBytes(file);
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(d.data.loaded);
  EXPECT_EQ(d.data.sampleRate, 44100.0f);
  EXPECT_EQ(d.data.channels, 2);
  EXPECT_EQ(d.data.frames, 3);
  EXPECT_EQ(d.data.channelStride, 3);
  EXPECT_EQ(d.data.sampleCount, 6);
  EXPECT_EQ(d.data.left, d.data.data.get());
  // The planes lie one after the other, so the right one starts a stride of three samples in.
  EXPECT_EQ(d.data.right, d.data.data.get() + 3);
  // The file interleaves the channels as 100, -200, then 32767, -32768, then 0, 1; the left plane
  // takes the first of each pair and the right plane the second.
  EXPECT_TRUE(planeEquals(d.data.left, {100 / 32767.0f, 32767 / 32767.0f, 0.0f}));
  EXPECT_TRUE(planeEquals(d.data.right, {-200 / 32767.0f, -32768 / 32767.0f, 1 / 32767.0f}));
}

// Sixteen-bit samples are divided by 32767, so the highest gives exactly 1 and the lowest about
// -1.00003. Three-byte samples are divided by 8388608, so the lowest gives exactly -1 and the
// highest stays just under 1.
TEST(SPCMIReader, IntegerExtremesScaleAsTheFormatDefines) {
  struct Case {
    int bytesPerSample;
    int32_t value;
    float expected;
  } cases[] = {
      {2, 32767, 1.0f},
      {2, -32768, -32768.0f / 32767.0f},  // just below -1: the scale is 32767
      {2, -1, -1.0f / 32767.0f},
      {3, 8388607, 8388607.0f / 8388608.0f},
      {3, -8388608, -1.0f},
      {3, 1, 1.0f / 8388608.0f},
      {3, -1, -1.0f / 8388608.0f},
  };
  for (const Case& c : cases) {
    const Decoded d = readBytes(fixtures::spcmiFile(
        {.channels = 1, .bytesPerSample = c.bytesPerSample, .frames = 1},
        fixtures::spcmiIntSamples(c.bytesPerSample, {c.value})));
    ASSERT_TRUE(d.ok) << c.value;
    EXPECT_EQ(d.data.left[0], c.expected) << c.bytesPerSample << " bytes, " << c.value;
  }
  // Makes sure the expected value above really lies below -1 once rounded to a float.
  EXPECT_LT(-32768.0f / 32767.0f, -1.0f);
}

// Every encoding and channel count, over lengths around the reader's 16,384-frame blocks: each
// sample lands in the right plane at the right frame.
TEST(SPCMIReader, DecodesEveryFrameAcrossBlocks) {
  struct Case {
    int channels;
    int bytesPerSample;
    int frames;
  } cases[] = {
      {1, 2, 40000},  // blocks of 16,384, 16,384 and 7,232 frames
      {2, 2, 40000},
      {2, 3, 40000},
      {1, 4, 40000},
      {2, 2, 16384},
      {1, 3, 16385},
      {2, 4, 32768},
      {2, 2, 1},
      {1, 2, 0},
  };
  // The lengths include exactly one block, one block and a single frame, two full blocks, one
  // frame and none. With no frames the read still succeeds, and the plane comparison has nothing
  // to compare.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.bytesPerSample << " bytes, "
                                    << c.frames << " frames");
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<float> expected[2];
    for (int f = 0; f < c.frames; ++f) {
      // Channels run innermost, which gives the interleaved order of the file, while expected is
      // kept by channel.
      for (int ch = 0; ch < c.channels; ++ch) {
        // A value of its own for every frame and channel.
        const int64_t pattern = int64_t{f} * 7919 + ch * 104729;
        float value = 0.0f;
        if (c.bytesPerSample == 2) {
          // Folds the pattern into the 16-bit range. Frame 1 of channel 1 has the pattern 7919 +
          // 104729 = 112648; the remainder by 65536 is 47112, and the sample is 14344.
          const auto v = static_cast<int32_t>(pattern % 65536 - 32768);
          ints.push_back(v);
          value = static_cast<float>(v) / 32767.0f;
        } else if (c.bytesPerSample == 3) {
          // The factor spreads the values over all three bytes. For the pattern 112648 the product
          // is 23768728, the remainder 6991512 and the sample -1397096. The pattern is 64 bits
          // wide because late frames go beyond 32 bits here.
          const auto v = static_cast<int32_t>(pattern * 211 % 16777216 - 8388608);
          ints.push_back(v);
          value = static_cast<float>(v) / 8388608.0f;
        } else {
          // The pattern 112648 leaves 12643, which gives 2643 / 10000 = 0.2643.
          value = static_cast<float>(pattern % 20001 - 10000) / 10000.0f;  // -1 .. 1
          floats.push_back(value);
        }
        expected[ch].push_back(value);
      }
    }
    const auto bytes = c.bytesPerSample == 4 ? fixtures::spcmiFloatSamples(floats)
                                             : fixtures::spcmiIntSamples(c.bytesPerSample, ints);
    const Decoded d = readBytes(fixtures::spcmiFile(
        {.channels = c.channels, .bytesPerSample = c.bytesPerSample, .rate = "48000",
         .frames = c.frames},
        bytes));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.data.frames, c.frames);
    EXPECT_EQ(d.data.sampleCount, c.frames * c.channels);
    EXPECT_EQ(d.data.sampleRate, 48000.0f);
    EXPECT_TRUE(planeEquals(d.data.left, expected[0]));
    if (c.channels == 2) {
      EXPECT_EQ(d.data.right, d.data.left + c.frames);
      EXPECT_TRUE(planeEquals(d.data.right, expected[1]));
    } else {
      // A mono record has one plane, and both pointers lead to it.
      EXPECT_EQ(d.data.right, d.data.left);
    }
  }
}

// The values include the smallest normal float, which must not be taken for a denormal one, and
// -0.0, whose sign survives. The bitwise comparison would show the loss of either.
TEST(SPCMIReader, FloatSamplesAreTakenUnchanged) {
  const std::vector<float> values{0.25f, -0.75f, std::numeric_limits<float>::min(), -0.0f, 1.0f,
                                  -1.0f};
  const Decoded d = readBytes(fixtures::spcmiFile({.channels = 1, .bytesPerSample = 4,
                                                   .frames = 6},
                                                  fixtures::spcmiFloatSamples(values)));
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(planeEquals(d.data.left, values));
}

// NaN and both infinities become zero, but the largest finite float is a number and is held at the
// bound instead.
TEST(SPCMIReader, NonFiniteFloatSamplesAreSilence) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> values{0.25f, std::numeric_limits<float>::quiet_NaN(), -0.5f, kInf,
                                  -kInf, std::numeric_limits<float>::signaling_NaN(),
                                  std::numeric_limits<float>::max()};
  const Decoded d = readBytes(fixtures::spcmiFile({.channels = 1, .bytesPerSample = 4,
                                                   .frames = 7},
                                                  fixtures::spcmiFloatSamples(values)));
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(planeEquals(d.data.left, {0.25f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f,
                                        SPCMIReader::kMaxFloatSample}));
}

// A float file of alternating +-3e38 put infinity on a shruti box's output (interpolation and
// mix overflowed): samples beyond full scale are held at it, those within it kept; denormal ones,
// which made the output denormal, are silence.
TEST(SPCMIReader, HugeFloatSamplesAreHeldAtTheBoundAndDenormalOnesAreSilence) {
  constexpr float kBound = SPCMIReader::kMaxFloatSample;
  constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
  EXPECT_EQ(kBound, 1.0f);  // the loudest an integer file holds
  const std::vector<float> values{3.0e38f,  -3.0e38f, kBound,     -kBound, 0.75f,
                                  1.0000001f, -1.5f, kDenormal, -1.0e-39f};
  const Decoded d = readBytes(fixtures::spcmiFile({.channels = 1, .bytesPerSample = 4,
                                                   .frames = 9},
                                                  fixtures::spcmiFloatSamples(values)));
  ASSERT_TRUE(d.ok);
  // 1.0000001f rounds to the first float above 1 and is already held. Both denormal samples, the
  // negative one too, must come out as positive zero, since -0.0 would fail the bitwise
  // comparison.
  EXPECT_TRUE(planeEquals(d.data.left, {kBound, -kBound, kBound, -kBound, 0.75f, kBound, -kBound,
                                        0.0f, 0.0f}));
}

TEST(SPCMIReader, HeaderFieldsThatDoNotMatterAreIgnored) {
  struct Case {
    const char* what;
    SpcmiHeader header;
  } cases[] = {
      {"other version", {.version = 99, .channels = 1, .frames = 2}},
      {"name longer than 30",
       {.channels = 1, .frames = 2, .dataStart = 128, .name = std::string(45, 'n')}},
      {"no name", {.channels = 1, .frames = 2, .name = ""}},
      {"data right after the line", {.channels = 1, .frames = 2, .dataStart = 10}},
      {"fractional rate", {.channels = 1, .rate = "22050.5", .frames = 2}},
  };
  for (Case& c : cases) {
    if (c.header.dataStart == 10) {  // a two-digit data start, to be replaced by the line's length
      c.header.dataStart = static_cast<int>(fixtures::spcmiHeaderLine(c.header).size());
    }
    const Decoded d =
        readBytes(fixtures::spcmiFile(c.header, fixtures::spcmiIntSamples(2, {3, -3})));
    ASSERT_TRUE(d.ok) << c.what;
    // Each case is mono with the samples 3 and -3. Finding -3 at frame 1 shows that the data start
    // was honoured, as an offset would give other bytes.
    EXPECT_EQ(d.data.left[1], -3 / 32767.0f) << c.what;
  }
}

// Two of the cases look alike but fail differently: 1200000000 stereo frames make 2400000000
// samples, more than a signed 32-bit count holds, while 2000000000 mono frames can be counted but
// are not in the file.
TEST(SPCMIReader, RejectsUnusableHeaders) {
  struct Case {
    const char* what;
    SpcmiHeader header;
  } cases[] = {
      {"no channels", {.channels = 0, .frames = 4}},
      {"three channels", {.channels = 3, .frames = 4}},
      {"negative channels", {.channels = -1, .frames = 4}},
      {"1 byte per sample", {.bytesPerSample = 1, .frames = 4}},
      {"5 bytes per sample", {.bytesPerSample = 5, .frames = 4}},
      {"0 bytes per sample", {.bytesPerSample = 0, .frames = 4}},
      {"negative frames", {.frames = -1}},
      {"negative data start", {.frames = 4, .dataStart = -1}},
      {"zero rate", {.rate = "0", .frames = 4}},
      {"negative rate", {.rate = "-44100", .frames = 4}},
      {"rate not a number", {.rate = "nan", .frames = 4}},
      {"infinite rate", {.rate = "inf", .frames = 4}},
      {"frames x channels beyond 32 bits", {.frames = 1200000000}},
      {"more frames than the file holds", {.channels = 1, .frames = 2000000000}},
  };
  for (const Case& c : cases) {
    // Plenty of sample bytes, so only the header can be at fault.
    const Decoded d = readBytes(fixtures::spcmiFile(c.header, std::vector<uint8_t>(400, 1)));
    EXPECT_FALSE(d.ok) << c.what;
    EXPECT_FALSE(d.data.loaded) << c.what;
    // A refused header must leave the record as it was built, with no buffer and no frames, so a
    // caller cannot play half a result.
    EXPECT_EQ(d.data.data, nullptr) << c.what;
    EXPECT_EQ(d.data.frames, 0) << c.what;
  }

  // Lines that do not give all six numbers; without the data start the header text itself
  // would be taken for samples.
  const char* notHeaders[] = {"", "RIFF\x24\0\0\0WAVEfmt ", "ver=1,ch=2\n",
                              "ver=1,ch=2,bps=2,sr=44100,frames=4,dataStart=\n", "\n\n\n",
                              "ver=1,ch=2,bps=2,sr=44100,frames=4,dataStart=x64,name=test\n"};
  for (const char* text : notHeaders) {
    fixtures::ByteWriter file;
    // The zeros give the file bytes that could pass for samples, so a line wrongly accepted as a
    // header would not be turned down merely for lack of data.
    file.text(text).zeros(400);
    EXPECT_FALSE(readBytes(file).ok) << '"' << text << '"';
  }
}

TEST(SPCMIReader, RejectsFilesHoldingFewerSamplesThanDeclared) {
  const SpcmiHeader header{.channels = 2, .bytesPerSample = 3, .frames = 100};
  // 100 frames of two channels at three bytes need exactly 600 bytes; one byte less is refused
  // outright, with no shorter recording returned.
  EXPECT_TRUE(readBytes(fixtures::spcmiFile(header, std::vector<uint8_t>(600))).ok);
  EXPECT_FALSE(readBytes(fixtures::spcmiFile(header, std::vector<uint8_t>(599))).ok);
  EXPECT_FALSE(readBytes(fixtures::spcmiFile(header, {})).ok);

  // Data start beyond the end of the file.
  SpcmiHeader far = header;
  // With no frames declared no samples can be lacking, so the data start is the only thing left to
  // refuse.
  far.frames = 0;
  far.dataStart = 10000;
  auto file = fixtures::spcmiFile(far, {});
  // Cuts the file to 200 bytes, well short of the declared start at 10000.
  file.bytes.resize(200);
  EXPECT_FALSE(readBytes(file).ok);
}

TEST(SPCMIReader, MissingFileIsReportedOnStandardErrorAndFails) {
  fixtures::TempDir dir;
  const std::string missing = dir.file("missing.spcmi");

  // Capturing covers only the read, so the text holds just what the reader printed. Fetching it
  // ends the capture, which has to happen before the next one can begin.
  testing::internal::CaptureStderr();
  const Decoded d = readFile(missing);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.data.data, nullptr);
  // The whole output is compared, so a second line or another error text would fail the test.
  EXPECT_EQ(err, std::string("Details: ") + std::strerror(ENOENT) + "\n");

  // Through the loader: the same line, and no record is left behind.
  testing::internal::CaptureStderr();
  AudioResource resource(missing);
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix and leaves the rest of the output open.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Details: ", 0), 0u);
  EXPECT_FALSE(resource.ok);
  EXPECT_EQ(resource.data, nullptr);
}
