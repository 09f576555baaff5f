// SPDX-License-Identifier: ISC
// The length a FLAC or Ogg header declares sizes nothing: a load holds what truly decodes, a
// header that disagrees with the data is refused with the figures, and a stream of unknown
// length decodes to its end.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "samples/AudioData.h"
#include "samples/AudioResource.h"
#include "tests/support/SndfileFixtures.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kFrames = 20000;  // more than one chunk of the decoder in stereo

std::string written(const fixtures::TempDir& dir, const char* name, int format,
                    const std::vector<float>& samples) {
  const std::string path = dir.file(name);
  EXPECT_TRUE(fixtures::writeSound(path, format, 2, samples));
  return path;
}

}  // namespace

TEST(SndfileLength, HeadersDeclaringMoreThanTheDataHoldsAreRefused) {
  fixtures::TempDir dir;
  const std::string flac = written(dir, "tiny.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                   fixtures::tone(10, 2));
  const std::string vorbis = written(dir, "v.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                                     fixtures::buzz(kFrames, 2));
  const std::string opus = written(dir, "o.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS,
                                   fixtures::buzz(kFrames, 2));
  struct Case {
    const char* name;
    fixtures::ByteWriter bytes;
    const char* reason;  // the start of it
  } cases[] = {
      // One hour of stereo at 96 kHz in about a hundred bytes: more than the bytes can hold.
      {"far.flac", fixtures::withFlacLength(fixtures::fileBytes(flac), 691200000),
       "malformed sound file (the header declares 691200000 frames; "},
      {"far.ogg", fixtures::withLastGranule(fixtures::fileBytes(vorbis), 691200000),
       "malformed sound file (the header declares 691200000 frames; "},
      {"far.opus", fixtures::withLastGranule(fixtures::fileBytes(opus), 691200000),
       "malformed sound file (the header declares 691199688 frames; "},
      // Within what the bytes could hold, but the frames are not there.
      {"long.flac", fixtures::withFlacLength(fixtures::fileBytes(flac), 100000),
       "malformed sound file (the header declares 100000 frames, the data holds 10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(c.bytes.save(path));
    const AudioResource resource(path);
    EXPECT_FALSE(resource.ok);
    EXPECT_EQ(resource.data, nullptr);
    EXPECT_EQ(resource.result.status, SoundFileStatus::Malformed);
    EXPECT_TRUE(resource.result.reason.starts_with(c.reason)) << resource.result.reason;
  }
}

TEST(SndfileLength, FlacOfUnknownLengthDecodesToItsEnd) {
  fixtures::TempDir dir;
  const std::string known = written(dir, "known.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
                                   fixtures::tone(kFrames, 2));
  const std::string unknown = dir.file("unknown.flac");
  ASSERT_TRUE(fixtures::withFlacLength(fixtures::fileBytes(known), 0).save(unknown));

  const AudioResource expected(known);
  const AudioResource resource(unknown);
  ASSERT_TRUE(expected.ok) << expected.result.reason;
  ASSERT_TRUE(resource.ok) << resource.result.reason;
  const AudioData& d = *resource.data;
  ASSERT_EQ(d.frames, kFrames);
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.channelStride, kFrames);
  EXPECT_EQ(d.sampleRate, 48000.0f);
  for (int32_t i = 0; i < d.sampleCount; ++i) {
    ASSERT_EQ(d.data[i], expected.data->data[i]) << "sample " << i;
  }
}

TEST(SndfileLength, HonestFilesOfManyChannelsKeepEveryPlane) {
  // Three channels: the third plane is silent, the first two hold what decodes, whatever the
  // growth of the planes did on the way.
  fixtures::TempDir dir;
  const std::string path = dir.file("three.flac");
  const int frames = 70000;  // past the first growth
  ASSERT_TRUE(fixtures::writeSound(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 3,
                                   fixtures::tone(frames, 3)));
  const AudioResource resource(path);
  ASSERT_TRUE(resource.ok) << resource.result.reason;
  const AudioData& d = *resource.data;
  ASSERT_EQ(d.frames, frames);
  ASSERT_EQ(d.channels, 3);
  const std::vector<float> source = fixtures::tone(frames, 3);
  for (int i = 0; i < frames; i += 997) {
    EXPECT_NEAR(d.left[i], source[static_cast<size_t>(3 * i)], 1e-6f) << i;
    EXPECT_NEAR(d.right[i], source[static_cast<size_t>(3 * i + 1)], 1e-6f) << i;
    EXPECT_EQ(d.data[static_cast<size_t>(2 * frames + i)], 0.0f) << i;
  }
  EXPECT_NEAR(d.left[frames - 1], source[static_cast<size_t>(3 * (frames - 1))], 1e-6f);
  EXPECT_NEAR(d.right[frames - 1], source[static_cast<size_t>(3 * (frames - 1) + 1)], 1e-6f);
}
