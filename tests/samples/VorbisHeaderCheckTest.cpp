// SPDX-License-Identifier: ISC
// Ogg Vorbis files whose headers are cut short or damaged are refused before the decoding
// library sees them (it loses memory on them: the sanitizer build's leak check fails this test
// without the check); whole streams and other codecs pass on to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <string>

#include "samples/AudioResource.h"
#include "samples/VorbisHeaderCheck.h"
#include "tests/support/SndfileFixtures.h"
#include "tests/support/TempDir.h"

namespace {

VorbisHeaders checked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  const VorbisHeaders verdict = checkVorbisHeaders(fd);
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0) << "the check moved the file offset";
  ::close(fd);
  return verdict;
}

}  // namespace

TEST(VorbisHeaderCheck, DamagedHeadersAreRefusedWithTheirReason) {
  fixtures::TempDir dir;
  const std::string whole = dir.file("whole.ogg");
  ASSERT_TRUE(fixtures::writeSound(whole, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2,
                                   fixtures::buzz(20000, 2)));
  const fixtures::ByteWriter bytes = fixtures::fileBytes(whole);
  fixtures::ByteWriter firstPage = bytes, cut = bytes, damaged = bytes;
  firstPage.bytes.resize(58);  // the identification header's page alone
  cut.bytes.resize(200);       // inside the comment and setup headers
  damaged.bytes[70] ^= 0xFF;   // a byte of the second page: its CRC fails
  const struct {
    const char* name;
    const fixtures::ByteWriter& bytes;
  } cases[] = {{"first-page.ogg", firstPage}, {"cut.ogg", cut}, {"damaged.oga", damaged}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(c.bytes.save(path));
    EXPECT_EQ(checked(path), VorbisHeaders::Broken);
    const AudioResource resource(path);
    EXPECT_FALSE(resource.ok);
    EXPECT_EQ(resource.result.status, SoundFileStatus::Malformed);
    EXPECT_EQ(resource.result.reason,
              "malformed Ogg Vorbis file (its headers are cut short or damaged)");
  }
}

TEST(VorbisHeaderCheck, WholeStreamsAndOtherCodecsPassOn) {
  fixtures::TempDir dir;
  const struct {
    const char* name;
    int format;
    VorbisHeaders verdict;
  } cases[] = {
      {"whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, VorbisHeaders::Whole},
      {"speech.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, VorbisHeaders::NotVorbis},
      {"plain.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, VorbisHeaders::NotVorbis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(fixtures::writeSound(path, c.format, 1, fixtures::tone(5000, 1)));
    EXPECT_EQ(checked(path), c.verdict);
  }
}
