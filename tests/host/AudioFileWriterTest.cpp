// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/AudioFileWriter.h"
#include "host/HostFailure.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
namespace fs = std::filesystem;

namespace {

// Renders short signals through AudioFileWriter and reads the results back with libsndfile,
// checking sample values, container choice, clipping and what is left on disk. A writer builds its
// output in a temporary file beside the target; commit() puts it in place, and a writer destroyed
// without a commit leaves nothing behind. The planned frame count given at construction decides
// between WAVE and RF64 and whether a render is refused, so very long renders are tested with
// hardly any data. Failures arrive as HostFailure exceptions that name the path.
struct ReadBack {
  SF_INFO info{};
  std::vector<float> left, right;
};

// Gives nothing when libsndfile can't open the file. The samples come interleaved and are split in
// pairs, so this suits two-channel files only.
std::optional<ReadBack> readBack(const std::string& path) {
  ReadBack r;
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.info);
  if (!f) return std::nullopt;
  std::vector<float> frames(static_cast<size_t>(r.info.frames * r.info.channels));
  sf_readf_float(f, frames.data(), r.info.frames);
  sf_close(f);
  // Comparing i + 1 with the size keeps an empty file out of the loop, where size() - 1 would wrap
  // around.
  for (size_t i = 0; i + 1 < frames.size(); i += 2) {
    r.left.push_back(frames[i]);
    r.right.push_back(frames[i + 1]);
  }
  return r;
}

// Counts whatever lies directly in the folder, so a temporary file left behind shows up as one
// entry too many.
size_t entries(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// The writer is destroyed on return, after its commit, so callers can open the finished file at
// once. `plannedFrames` is only the announced length and need not match the samples given.
void writeAndCommit(const std::string& path, SampleFormat format, const std::vector<float>& left,
                    const std::vector<float>& right, int64_t plannedFrames = 0) {
  AudioFileWriter w(path, 48000, format, plannedFrames);
  w.write(left.data(), right.data(), left.size());
  w.commit();
}

void writeText(const std::string& path, const std::string& text) {
  // The stream is a temporary, closed at the end of this statement, so the text is on disk when
  // the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(AudioFileWriter, WritesEachFormatAsTwoChannelWave) {
  struct Case {
    SampleFormat format;
    int subtype;
    float tolerance;  // half a step of the integer formats
  };
  const Case cases[] = {
      {SampleFormat::Float32, SF_FORMAT_FLOAT, 0.0f},
      {SampleFormat::Pcm24, SF_FORMAT_PCM_24, 1.0f / (1 << 23)},
      {SampleFormat::Pcm16, SF_FORMAT_PCM_16, 1.0f / (1 << 15)},
  };
  // More frames than one internal chunk, written in uneven blocks.
  const size_t frames = 10007;
  std::vector<float> left(frames), right(frames);
  for (size_t i = 0; i < frames; ++i) {
    // Both signals stay below full scale, so nothing clips and the tolerance has to cover only the
    // rounding to integers.
    left[i] = 0.9f * std::sin(0.01f * static_cast<float>(i));
    right[i] = -0.5f * std::cos(0.003f * static_cast<float>(i));
  }
  fixtures::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    // Each format writes to the same path, so the later commits also have to replace an existing
    // file.
    const std::string path = dir.file("out.wav");
    {
      AudioFileWriter w(path, 44100, c.format, static_cast<int64_t>(frames));
      // 10007 frames make twelve blocks of 777 and a last one of 683.
      for (size_t at = 0; at < frames; at += 777)
        w.write(left.data() + at, right.data() + at, std::min<size_t>(777, frames - at));
      w.commit();
    }
    const auto r = readBack(path);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->info.format, SF_FORMAT_WAV | c.subtype);
    EXPECT_EQ(r->info.channels, 2);
    EXPECT_EQ(r->info.samplerate, 44100);
    // Stops the test on a wrong length, as the loop below indexes the read samples up to `frames`.
    ASSERT_EQ(r->info.frames, static_cast<sf_count_t>(frames));
    for (size_t i = 0; i < frames; ++i) {
      ASSERT_NEAR(r->left[i], left[i], c.tolerance) << i;
      ASSERT_NEAR(r->right[i], right[i], c.tolerance) << i;
    }
  }
}

TEST(AudioFileWriter, ARenderTooLongForWaveIsWrittenAsRf64) {
  constexpr int64_t hour = 48000LL * 3600;
  struct Case {
    SampleFormat format;
    int64_t plannedFrames;
    int container;
  };
  // A stereo frame takes 8 bytes as Float32 and 4 as Pcm16, and an hour is 172,800,000 frames.
  // Four hours are 5.53e9 bytes in float, past the 4.29e9 a 32-bit size can count, but 2.76e9 in
  // 16 bits; seven hours in 16 bits are 4.84e9.
  const Case cases[] = {
      {SampleFormat::Float32, 3 * hour, SF_FORMAT_WAV},  // 4.15e9 bytes: still fits
      {SampleFormat::Float32, 4 * hour, SF_FORMAT_RF64},
      {SampleFormat::Pcm16, 4 * hour, SF_FORMAT_WAV},
      {SampleFormat::Pcm16, 7 * hour, SF_FORMAT_RF64},
  };
  fixtures::TempDir dir;
  // Sixteen frames are enough, because the container follows from the planned length and not from
  // what is written.
  std::vector<float> block(16, 0.0f);
  block[0] = 0.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plannedFrames / hour);
    const std::string path = dir.file("long.wav");
    writeAndCommit(path, c.format, block, block, c.plannedFrames);
    const auto r = readBack(path);
    ASSERT_TRUE(r.has_value());
    // The mask drops the sample format and leaves the container alone.
    EXPECT_EQ(r->info.format & SF_FORMAT_TYPEMASK, c.container);
    ASSERT_EQ(r->left.size(), 16u);
    EXPECT_EQ(r->left[0], 0.5f);
  }
}

TEST(AudioFileWriter, IntegerFormatsClipWhereFloatKeepsTheValue) {
  const std::vector<float> left{1.5f, -1.5f, 0.5f, 4.0f};
  const std::vector<float> right{-8.0f, 1.0f, -1.0f, 0.0f};
  struct Case {
    SampleFormat format;
    float top;  // largest value the format holds
  };
  // Signed integers reach -1.0 exactly but end one step short of 1.0, so 16 bits top out at 32767
  // / 32768.
  const Case cases[] = {{SampleFormat::Pcm16, 32767.0f / 32768.0f},
                        {SampleFormat::Pcm24, 8388607.0f / 8388608.0f}};
  fixtures::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const std::string path = dir.file("clip.wav");
    writeAndCommit(path, c.format, left, right);
    const auto r = readBack(path);
    ASSERT_TRUE(r.has_value());
    // 1.5 and 4.0 are held at the top value and -1.5 at -1.0. Without clipping they could wrap
    // round to the opposite sign.
    const float expectedLeft[] = {c.top, -1.0f, 0.5f, c.top};
    const float expectedRight[] = {-1.0f, c.top, -1.0f, 0.0f};
    for (size_t i = 0; i < left.size(); ++i) {
      EXPECT_NEAR(r->left[i], expectedLeft[i], 1e-6f) << i;
      EXPECT_NEAR(r->right[i], expectedRight[i], 1e-6f) << i;
    }
  }
  const std::string path = dir.file("float.wav");
  writeAndCommit(path, SampleFormat::Float32, left, right);
  const auto r = readBack(path);
  ASSERT_TRUE(r.has_value());
  // Float samples beyond full scale come back unchanged, so this comparison needs no tolerance.
  EXPECT_EQ(r->left, left);
  EXPECT_EQ(r->right, right);
}

TEST(AudioFileWriter, TheOutputAppearsOnlyOnCommit) {
  fixtures::TempDir dir;
  const std::string path = dir.file("drone.wav");
  const float block[64] = {};
  AudioFileWriter w(path, 48000, SampleFormat::Float32, 64);
  w.write(block, block, 64);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(fs::exists(w.temporaryPath()));
  // A rename works only within one file system, which sharing the target's folder ensures.
  EXPECT_EQ(fs::path(w.temporaryPath()).parent_path(), dir.path);  // a rename, not a copy

  w.commit();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(w.temporaryPath()));
  EXPECT_EQ(entries(dir.path), 1u);
}

TEST(AudioFileWriter, WithoutCommitNothingIsLeftAndAnOldOutputSurvives) {
  fixtures::TempDir dir;
  const std::string path = dir.file("drone.wav");
  const float block[64] = {};
  {
    // The inner scope destroys the writer without a commit, and its destructor has to remove the
    // temporary file.
    AudioFileWriter w(path, 48000, SampleFormat::Pcm16, 64);
    w.write(block, block, 64);
  }
  EXPECT_EQ(entries(dir.path), 0u);

  writeText(path, "the previous render");
  {
    AudioFileWriter w(path, 48000, SampleFormat::Pcm16, 64);
    w.write(block, block, 64);
  }
  // The one entry is the old output; the second writer's temporary file is gone.
  EXPECT_EQ(entries(dir.path), 1u);
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  // The old text also shows that opening a writer doesn't truncate an existing output.
  EXPECT_EQ(text, "the previous render");
}

TEST(AudioFileWriter, ACommittedFileHasTheUsualPermissions) {
  fixtures::TempDir dir;
  const std::string path = dir.file("drone.wav");
  // The mask is fixed so the result doesn't depend on the user's own: 0666 without 022 is 0644. It
  // belongs to the whole process and is put back right after the write.
  const mode_t old = umask(022);
  // Empty vectors make a render of no frames, which still has to commit as a file.
  writeAndCommit(path, SampleFormat::Float32, {}, {});
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AudioFileWriter, AnUnwritableOutputFailsNamingThePath) {
  fixtures::TempDir dir;
  // A folder already has the output's name, so no file can be put there.
  fs::create_directory(dir.path / "folder.wav");
  std::vector<std::string> paths = {dir.file("missing/drone.wav"), dir.file("folder.wav")};
  if (geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir.path / "locked");
    // The folder can be listed and entered but not written to, so no temporary file can be made in
    // it.
    fs::permissions(dir.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    paths.push_back(dir.file("locked/drone.wav"));
  }
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    try {
      // The constructor itself has to throw, so a bad path is reported before any rendering is
      // done.
      AudioFileWriter w(path, 48000, SampleFormat::Float32, 0);
      ADD_FAILURE() << "opened";
    } catch (const HostFailure& e) {
      EXPECT_EQ(e.exitCode(), kExitFailed);
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  if (geteuid() != 0) fs::permissions(dir.path / "locked", fs::perms::owner_all);
  // The failed attempts must not create the missing parent folder or leave anything inside the
  // folder that stood in the way.
  EXPECT_FALSE(fs::exists(dir.path / "missing"));
  EXPECT_TRUE(fs::is_empty(dir.path / "folder.wav"));
}

// A render is held to what one file of its container can count, before anything is written:
// AIFF's 32-bit byte count (RF64 takes WAVE past it), FLAC's 36-bit frame count; Ogg has none.
TEST(AudioFileWriter, ARenderLongerThanItsContainerHoldsIsRefusedBeforeWriting) {
  // The limit keeps 1 MiB of the 32-bit byte count free and divides the rest by 8 bytes per stereo
  // float frame, which gives 536,739,839 frames.
  constexpr int64_t aiffFloatFrames = (0xFFFFFFFFLL - (1 << 20)) / 8;
  struct Case {
    const char* name;
    Container container;
    SampleFormat format;
    int64_t frames;
    bool refused;
  };
  // Each limit is tried on both sides, one frame apart. The AIFF count refused in float passes as
  // Pcm16, whose frames take half the bytes.
  const Case cases[] = {
      {"long.aiff", Container::Aiff, SampleFormat::Float32, aiffFloatFrames + 1, true},
      {"long.aiff", Container::Aiff, SampleFormat::Float32, aiffFloatFrames, false},
      {"long.aiff", Container::Aiff, SampleFormat::Pcm16, aiffFloatFrames + 1, false},
      {"long.flac", Container::Flac, SampleFormat::Pcm24, int64_t{1} << 36, true},
      {"long.flac", Container::Flac, SampleFormat::Pcm24, (int64_t{1} << 36) - 1, false},
      {"long.ogg", Container::Ogg, SampleFormat::Float32, int64_t{1} << 40, false},
      {"long.wav", Container::Wave, SampleFormat::Float32, int64_t{1} << 40, false},
  };
  fixtures::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.frames));
    const std::string path = dir.file(c.name);
    try {
      AudioFileWriter w(path, 48000, c.format, c.frames, c.container);
      EXPECT_FALSE(c.refused) << "opened";
    } catch (const HostFailure& e) {
      EXPECT_TRUE(c.refused) << e.what();
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the path and the reason.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot be written: longer than ", 0), 0u)
          << e.what();
    }
    // Holds for accepted cases too: their writer is never committed and has already been destroyed
    // here.
    EXPECT_TRUE(fs::is_empty(dir.path));
  }
}

// The samples are libsndfile's own conversion, bit for bit, whether or not they clip; a float
// header readers take without complaint (the 18-byte format chunk, a fact chunk).
TEST(AudioFileWriter, SamplesMatchLibsndfilesWaveWriterBitForBit) {
  std::vector<float> left(5000), right(5000);
  for (size_t i = 0; i < left.size(); ++i) {
    // The left channel peaks at 1.3 and clips in the integer formats, while the right stays within
    // full scale, so both paths of the conversion are compared.
    left[i] = 1.3f * std::sin(0.0137f * static_cast<float>(i));
    right[i] = 0.7f * std::cos(0.0031f * static_cast<float>(i)) + 1e-7f * static_cast<float>(i);
  }
  fixtures::TempDir dir;
  for (const auto& [format, subtype] : {std::pair{SampleFormat::Pcm24, SF_FORMAT_PCM_24},
                                        std::pair{SampleFormat::Pcm16, SF_FORMAT_PCM_16},
                                        std::pair{SampleFormat::Float32, SF_FORMAT_FLOAT}}) {
    SCOPED_TRACE(subtype);
    writeAndCommit(dir.file("ours.wav"), format, left, right, 5000);
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE* f = sf_open(dir.file("theirs.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // libsndfile clips float input to integer formats only when told to; otherwise the samples
    // beyond full scale would not be comparable. Float output has nothing to clip.
    if (format != SampleFormat::Float32) sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<float> frames;
    for (size_t i = 0; i < left.size(); ++i) frames.insert(frames.end(), {left[i], right[i]});
    sf_writef_float(f, frames.data(), 5000);
    sf_close(f);
    const auto ours = readBack(dir.file("ours.wav"));
    const auto theirs = readBack(dir.file("theirs.wav"));
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(ours->left, theirs->left);
    EXPECT_EQ(ours->right, theirs->right);
    if (format == SampleFormat::Float32) {
      std::ifstream in(dir.file("ours.wav"), std::ios::binary);
      // Fifty bytes reach past the 12-byte RIFF header and the format chunk into the chunk that
      // follows.
      std::string head(50, '\0');
      in.read(head.data(), 50);
      // The format chunk starts at byte 12 with its name and a little-endian size of 0x12, or 18.
      // The length 8 is given because the literal contains null bytes, at which the string would
      // otherwise end.
      EXPECT_EQ(head.substr(12, 8), std::string("fmt \x12\0\0\0", 8));
      // The format chunk's 8-byte head and 18-byte body end at 12 + 8 + 18 = 38, where the next
      // chunk has to begin.
      EXPECT_EQ(head.substr(38, 4), "fact");
    }
  }
}
