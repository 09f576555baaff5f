// SPDX-License-Identifier: ISC
// Sound files the built-in readers refuse, decoded through libsndfile into the same record.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "samples/AudioData.h"
#include "samples/AudioResource.h"
#include "samples/SPCMIReader.h"
#include "tests/support/SndfileFixtures.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Writes small sound files in many encodings, loads each through AudioResource and compares the
// result with what libsndfile decodes from the same file. The comparison is exact, sample by
// sample, since both sides should come from the same decoder. Two further tests leave that path:
// one pins how unusual float values are stored, the other pins that a file a built-in reader
// accepts keeps that reader's scaling.
constexpr int kFrames = 20000;  // more than one chunk of the decoder in stereo

// What libsndfile itself decodes from the file, channel by channel.
std::vector<std::vector<float>> referenceOf(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f == nullptr) return {};
  // Samples arrive interleaved, so room is needed for frames times channels.
  std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(f, all.data(), info.frames);
  sf_close(f);
  std::vector<std::vector<float>> planes(static_cast<size_t>(info.channels));
  // Splits the frames into planes: in stereo, the right sample of frame 3 is item 3 * 2 + 1 = 7.
  for (sf_count_t i = 0; i < info.frames; ++i)
    for (int c = 0; c < info.channels; ++c)
      planes[static_cast<size_t>(c)].push_back(all[static_cast<size_t>(i * info.channels + c)]);
  return planes;
}

// A failed ASSERT leaves only this helper, so a caller looping over cases still goes on to the
// next one.
void expectMatchesReference(const std::string& path, int channels) {
  const AudioResource resource(path);
  ASSERT_TRUE(resource.ok) << resource.result.reason;
  // The record belongs to the resource, which has to stay alive while this reference is used.
  const AudioData& d = *resource.data;
  const auto reference = referenceOf(path);
  ASSERT_EQ(d.channels, channels);
  ASSERT_EQ(d.frames, static_cast<int32_t>(reference[0].size()));
  EXPECT_EQ(d.sampleRate, 48000.0f);
  EXPECT_TRUE(d.loaded);
  EXPECT_EQ(d.name, path);
  EXPECT_EQ(d.path, path);
  for (int32_t i = 0; i < d.frames; ++i) {
    ASSERT_EQ(d.left[i], reference[0][static_cast<size_t>(i)]) << "frame " << i;
    // Only the first two channels are compared; for mono the right pointer is left out.
    if (channels > 1) {
      ASSERT_EQ(d.right[i], reference[1][static_cast<size_t>(i)]) << "frame " << i;
    }
  }
}

}  // namespace

// The cases cover WAVE, AIFF, FLAC and Ogg encodings in mono and stereo. The mixed-case ending of
// tone.Opus also checks that the case of an extension does not matter.
TEST(SndfileFallback, CommonFilesTheBuiltInReadersRefuseLoad) {
  struct Case {
    const char* file;
    int format;
    int channels;
  } cases[] = {
      {"s24x.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2},
      {"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
      {"f64.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1},
      {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
      {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
      {"s32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 2},
      {"f32.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 1},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
      {"tone.Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 1},
  };
  fixtures::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir.file(c.file);
    ASSERT_TRUE(
        fixtures::writeSound(path, c.format, c.channels, fixtures::tone(kFrames, c.channels)));
    expectMatchesReference(path, c.channels);
  }
}

TEST(SndfileFallback, TwentyFourBitWaveFromSoxLoads) {
  fixtures::TempDir dir;
  const std::string path = dir.file("sox24.wav");
  // The quotes keep a path with spaces as one shell argument; the tone lasts half a second at 48
  // kHz in stereo.
  const std::string command = "sox -q -n -b 24 -r 48000 -c 2 '" + path + "' synth 0.5 sine 440";
  // A missing sox also gives a nonzero status, so the test is skipped on machines without it
  // instead of failing.
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "sox did not run";
  expectMatchesReference(path, 2);
}

TEST(SndfileFallback, FloatSamplesAreHeldAsTheSpcmiReaderHoldsThem) {
  fixtures::TempDir dir;
  const std::string path = dir.file("wild.wav");
  const float big = 1e9f;
  // One value for each rule: NaN and infinity become 0, -1e9 is clamped to the negative limit,
  // 1e-40 is too small for a normal float and becomes 0, and 0.25 passes unchanged. Infinity is
  // silenced, not clamped like the large finite value.
  const std::vector<float> wild{std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), -big, 1e-40f, 0.25f};
  ASSERT_TRUE(fixtures::writeSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, wild));
  const AudioResource resource(path);
  ASSERT_TRUE(resource.ok) << resource.result.reason;
  const float* s = resource.data->left;
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_EQ(s[1], 0.0f);
  EXPECT_EQ(s[2], -SPCMIReader::kMaxFloatSample);
  EXPECT_EQ(s[3], 0.0f);
  EXPECT_EQ(s[4], 0.25f);
}

TEST(SndfileFallback, FilesTheBuiltInReadersTakeAreNotDecodedAgain) {
  // A 16-bit WAVE decodes by the built-in scale 2^-15 either way; a 24-bit one the built-in
  // reader takes is the reader's, whatever the library would make of it.
  fixtures::TempDir dir;
  const std::string path = dir.file("s16.wav");
  // A single stereo frame of 24-bit samples, despite the file's name, with the largest positive
  // value on the left and the most negative on the right.
  ASSERT_TRUE(fixtures::waveFile(fixtures::Pcm{2, 24, {0x7FFFFF, -0x800000}}).save(path));
  const AudioResource resource(path);
  ASSERT_TRUE(resource.ok);
  // Dividing by 2^23 leaves the positive peak one step short of 1.0, while the negative peak
  // reaches -1.0 exactly.
  EXPECT_EQ(resource.data->left[0], 8388607.0f / 8388608.0f);
  EXPECT_EQ(resource.data->right[0], -1.0f);
}
