// SPDX-License-Identifier: ISC
// Why a sound file is not loaded: every refusal comes at once, before anything large is
// allocated, with a reason a person can act on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "samples/AIFFReader_File.h"
#include "samples/AudioData.h"
#include "samples/AudioResource.h"
#include "samples/PrintableName.h"
#include "tests/support/ReaderHarness.h"
#include "samples/SoundFileLimit.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/SpcmiFixtures.h"
#include "tests/support/TempDir.h"
#include "samples/WAVEReader_File.h"

namespace fs = std::filesystem;

namespace {

// Loads `path` on another thread, so a load that blocks fails the test instead of hanging it.
// When it does block, the FIFO at `path` is opened for writing to let it go.
SoundFileResult loadPromptly(const std::string& path) {
  auto load = std::async(std::launch::async, [path] { return AudioResource(path).result; });
  if (load.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << path << ": the load blocked";
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return load.get();
}

// A WAVE header declaring `dataBytes` of 16-bit mono, the file then made `fileBytes` long
// without writing them (a sparse file).
std::string sparseWave(const fixtures::TempDir& dir, uint32_t dataBytes, off_t fileBytes) {
  fixtures::ByteWriter header;
  header.text("RIFF").u32le(0xFFFFFFF0u).text("WAVE")
      .append(fixtures::riffChunk("fmt ", fixtures::waveFmtBody(1, 16)))
      .text("data").u32le(dataBytes);
  const std::string path = dir.file("sparse.wav");
  EXPECT_TRUE(header.save(path));
  EXPECT_EQ(::truncate(path.c_str(), fileBytes), 0);
  return path;
}

}  // namespace

TEST(SoundFileRefusal, SpecialFilesAreRefusedAtOnceInEveryReader) {
  fixtures::TempDir dir;
  for (const char* name : {"fifo.wav", "fifo.aiff", "fifo.spcmi", "fifo.flac"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const SoundFileResult result = loadPromptly(path);
    EXPECT_EQ(result.status, SoundFileStatus::NotRegular);
    EXPECT_EQ(result.reason, "not a regular file (a FIFO)");
  }
  const std::string folder = dir.file("folder.wav");
  fs::create_directory(folder);
  const SoundFileResult result = AudioResource(folder).result;
  EXPECT_EQ(result.status, SoundFileStatus::NotRegular);
  EXPECT_EQ(result.reason, "not a regular file (a folder)");
}

TEST(SoundFileRefusal, MissingAndUnreadableFilesSaySo) {
  fixtures::TempDir dir;
  for (const char* name : {"gone.wav", "gone.aif", "gone.ogg", "gone.spcmi", "no/such.wav"}) {
    SCOPED_TRACE(name);
    const SoundFileResult result = AudioResource(dir.file(name)).result;
    EXPECT_EQ(result.status, SoundFileStatus::NotFound);
    EXPECT_EQ(result.reason, "not found");
  }
  const std::string locked = dir.file("locked.wav");
  ASSERT_TRUE(fixtures::waveFile(fixtures::Pcm{1, 16, {1, 2}}).save(locked));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  if (::access(locked.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
  const SoundFileResult result = AudioResource(locked).result;
  EXPECT_EQ(result.status, SoundFileStatus::NotReadable);
  EXPECT_EQ(result.reason, "not readable (permission denied)");
}

TEST(SoundFileRefusal, FilesLongerThanTheLimitAreRefusedBeforeAllocating) {
  fixtures::TempDir dir;
  // 2,147,483,640 mono frames, 10 GB on paper, nothing on disk: beyond the limit.
  const std::string wave = sparseWave(dir, 0xFFFFFFF0u, off_t{10} << 30);
  const SoundFileResult waveResult = AudioResource(wave).result;
  EXPECT_EQ(waveResult.status, SoundFileStatus::TooLong);
  EXPECT_NE(waveResult.reason.find(std::to_string(kMaxSoundFileSamples)), std::string::npos)
      << waveResult.reason;

  // An SPCMI header of 2,000,000,000 stereo frames over a sparse file large enough to hold them.
  const std::string spcmi = dir.file("long.spcmi");
  ASSERT_TRUE(fixtures::spcmiFile({.channels = 2, .bytesPerSample = 2, .frames = 2000000000}, {})
                  .save(spcmi));
  ASSERT_EQ(::truncate(spcmi.c_str(), off_t{9} << 30), 0);
  EXPECT_EQ(AudioResource(spcmi).result.status, SoundFileStatus::TooLong);

  // At the limit exactly, the check lets it through (to whatever the file then holds).
  EXPECT_EQ(soundFileLengthFailure(kMaxSoundFileSamples / 2, 2), "");
  EXPECT_NE(soundFileLengthFailure(kMaxSoundFileSamples / 2 + 1, 2), "");
}

TEST(SoundFileRefusal, AiffSoundDataSmallerThanItsOffsetFieldsIsMalformed) {
  using fixtures::iffChunk;
  for (const uint32_t declared : {0u, 4u, 7u}) {
    SCOPED_TRACE(declared);
    fixtures::ByteWriter ssnd;
    ssnd.text("SSND").u32be(declared).u32be(0).u32be(0).u16be(0x4000).u16be(0x4000);
    const auto bytes =
        fixtures::aiffFile({iffChunk("COMM", fixtures::commBody(1, 2, 16, 44100)), ssnd.bytes});
    AudioData out;
    EXPECT_FALSE(fixtures::decodeAiff(bytes, out));
    EXPECT_EQ(sharedAiffReader().lastResult().status, SoundFileStatus::Malformed);
    EXPECT_EQ(sharedAiffReader().lastResult().reason,
              "malformed AIFF file (SSND chunk smaller than its offset fields)");
  }
  // An offset reaching past the declared size wraps the same way.
  const auto bytes = fixtures::aiffFile({iffChunk("COMM", fixtures::commBody(1, 2, 16, 44100)),
                                         iffChunk("SSND", fixtures::ssndBody({0, 1, 0, 2}, 0))});
  fixtures::ByteWriter patched = bytes;
  // The offset field: after FORM(12) COMM(8 + 18) SSND(8).
  patched.bytes[12 + 26 + 8 + 3] = 9;
  AudioData out;
  EXPECT_FALSE(fixtures::decodeAiff(patched, out));
  EXPECT_EQ(sharedAiffReader().lastResult().status, SoundFileStatus::Malformed);
}

TEST(SoundFileRefusal, ReadersNameTheEncodingTheyRefuse) {
  struct Case {
    uint16_t tag;
    int bits;
    const char* reason;
  } cases[] = {
      {0xFFFE, 24, "24-bit WAVE_FORMAT_EXTENSIBLE"},
      {3, 32, "32-bit float"},
      {1, 8, "8-bit integer PCM"},
      {1, 32, "32-bit integer PCM"},
      {0x55, 16, "WAVE format tag 0x0055"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto bytes = fixtures::waveFile(
        {fixtures::riffChunk("fmt ", fixtures::waveFmtBody(1, c.bits, 44100, c.tag)),
         fixtures::riffChunk("data", std::vector<uint8_t>(8, 0))});
    AudioData out;
    EXPECT_FALSE(fixtures::decodeWave(bytes, out));
    EXPECT_EQ(sharedWaveReader().lastResult().status, SoundFileStatus::Unsupported);
    EXPECT_EQ(sharedWaveReader().lastResult().reason, c.reason);
  }
  const auto aiff32 = fixtures::aiffFile(fixtures::Pcm{1, 32, {1, 2}});
  AudioData out;
  EXPECT_FALSE(fixtures::decodeAiff(aiff32, out));
  EXPECT_EQ(sharedAiffReader().lastResult().reason, "32-bit integer PCM");
}

TEST(SoundFileRefusal, AFileNoDecoderTakesNamesItsEncodingAndThoseThatWork) {
  fixtures::TempDir dir;
  // A compressed format nobody here decodes, with a body that is no valid stream of it.
  const std::string path = dir.file("odd.wav");
  ASSERT_TRUE(fixtures::waveFile({fixtures::riffChunk("fmt ", fixtures::waveFmtBody(1, 16, 44100,
                                                                                   0x1234)),
                                  fixtures::riffChunk("data", std::vector<uint8_t>(8, 0))})
                  .save(path));
  const AudioResource resource(path);
  EXPECT_FALSE(resource.ok);
  EXPECT_EQ(resource.result.status, SoundFileStatus::Unsupported);
  EXPECT_TRUE(resource.result.reason.starts_with(
      "unsupported encoding: WAVE format tag 0x1234; the encodings that work: WAVE, AIFF"))
      << resource.result.reason;

  const AudioResource mp3(dir.file("tune.mp3"));
  EXPECT_EQ(mp3.result.status, SoundFileStatus::Unsupported);
  EXPECT_NE(mp3.result.reason.find(".flac"), std::string::npos);
}

TEST(SoundFileRefusal, NamesInMessagesStayOnOneLine) {
  EXPECT_EQ(printableName("/tmp/a\nb\tc\x1b[2J\\d\x7f\xc3\xa9.wav"),
            "/tmp/a\\nb\\tc\\x1b[2J\\\\d\\x7f\xc3\xa9.wav");
  EXPECT_EQ(soundFileFailureLine("x\r.wav", "not found"), "x\\r.wav: not found");
}
