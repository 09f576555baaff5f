// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "host/AudioFileReader.h"
#include "host/HostFailure.h"
#include "tests/support/MisleadingSoundFiles.h"
#include "tests/support/SndfileFixtures.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

using namespace dronehost;

namespace {

// Sample i of channel c: distinct per channel, exact in 16 bits.
float sampleValue(size_t i, int c) {
  return static_cast<float>((static_cast<int>(i % 200) - 100) * (c + 1)) / 512.0f;
}

void writeFile(const std::string& path, int format, int rate, int channels, size_t frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<float> data(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = sampleValue(i, c);
  EXPECT_EQ(sf_writef_float(f, data.data(), static_cast<sf_count_t>(frames)),
            static_cast<sf_count_t>(frames));
  sf_close(f);
}

}  // namespace

TEST(AudioFileReader, DeliversPlanarBlocksThenSilence) {
  struct Case {
    const char* name;
    int format;
    int channels;
  };
  const Case cases[] = {
      {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
      {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
      {"stereo.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2},
      {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
  };
  const size_t frames = 9001;  // more than one internal chunk, not a whole number of blocks
  const size_t block = 1000;
  fixtures::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    writeFile(path, c.format, 48000, c.channels, frames);
    AudioFileReader reader(path, 48000);
    ASSERT_EQ(reader.channels(), c.channels);
    // Counting decodes the whole file, and reading starts again from its first frame.
    EXPECT_EQ(reader.countFrames(int64_t{1} << 40), static_cast<int64_t>(frames));

    // Planes start dirty so the test sees what read() wrote.
    std::vector<float> left(block, 9.0f), right(block, 9.0f);
    float* planes[] = {left.data(), right.data()};
    size_t at = 0;
    for (int b = 0; b < 11; ++b) {
      const size_t got = reader.read(planes, block);
      EXPECT_EQ(got, std::min(block, frames - std::min(at, frames))) << "block " << b;
      for (size_t i = 0; i < block; ++i, ++at) {
        const bool inFile = at < frames;
        ASSERT_EQ(left[i], inFile ? sampleValue(at, 0) : 0.0f) << at;
        if (c.channels == 2) {
          ASSERT_EQ(right[i], inFile ? sampleValue(at, 1) : 0.0f) << at;
        }
      }
      if (c.channels == 1) {
        EXPECT_EQ(right, std::vector<float>(block, 9.0f));  // one buffer only
      }
    }
  }
}

TEST(AudioFileReader, AFileThatDoesNotFitFailsNamingIt) {
  fixtures::TempDir dir;
  const std::string wrongRate = dir.file("cd.wav");
  const std::string surround = dir.file("surround.wav");
  const std::string text = dir.file("notes.wav");
  const std::string empty = dir.file("empty.wav");
  writeFile(wrongRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 100);
  writeFile(surround, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 3, 100);
  writeFile(empty, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 0);
  std::ofstream(text) << "not a sound file\n";
  // Rates no render runs at, written by hand as libsndfile writes none of them.
  const auto atRate = [&dir](uint32_t rate) {
    const std::string path = dir.file(std::to_string(rate) + ".wav");
    fixtures::Pcm pcm{1, 16, std::vector<int32_t>(100, 1000)};
    EXPECT_TRUE(fixtures::waveFile(pcm, rate).save(path));
    return path;
  };
  // A Vorbis stream cut after its first page: the decoding library would lose memory on it (the
  // sanitizer build's leak check).
  const std::string cutOgg = dir.file("cut.ogg");
  {
    const std::string whole = dir.file("whole.ogg");
    EXPECT_TRUE(fixtures::writeSound(whole, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2,
                                     fixtures::buzz(20000, 2)));
    fixtures::ByteWriter bytes = fixtures::fileBytes(whole);
    bytes.bytes.resize(58);
    EXPECT_TRUE(bytes.save(cutOgg));
  }
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {wrongRate, "44100 Hz"},
      {cutOgg, "malformed Ogg Vorbis file"},
      {surround, "3 channels"},
      {text, "cannot read"},
      {dir.file("absent.wav"), "cannot read"},
      {empty, "holds no frames"},
      {atRate(0), "cannot read"},  // libsndfile's own refusal
      {atRate(1000), "sample rate 1000 Hz; a render runs at 8000 to 384000 Hz"},
      {atRate(2147483647), "sample rate 2147483647 Hz; a render"},
      {atRate(4294967295u), "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      AudioFileReader reader(c.path, 48000);
      reader.countFrames(1);
      ADD_FAILURE() << "opened";
    } catch (const HostFailure& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.exitCode(), kExitFailed);
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}

// The length a header declares is not trusted: an unknown one (a FLAC written to a pipe) or one
// far beyond the data (an Ogg whose last page claims hours) reads as the frames that decode.
TEST(AudioFileReader, CountsTheFramesThatDecodeNotTheFramesDeclared) {
  fixtures::TempDir dir;
  const size_t frames = 24000;  // Ogg pages after the first, so the last one declares the length
  const std::string flac = dir.file("unknown.flac");
  const std::string ogg = dir.file("far.ogg");
  writeFile(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, frames);
  writeFile(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2, frames);
  ASSERT_TRUE(fixtures::declareFlacLengthUnknown(flac));
  ASSERT_TRUE(fixtures::declareLastOggGranule(ogg, 691200000));
  const auto declared = [](const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    sf_close(file);
    return info.frames;
  };
  ASSERT_EQ(declared(flac), SF_COUNT_MAX);  // unknown
  ASSERT_EQ(declared(ogg), 691200000);

  for (const std::string& path : {flac, ogg}) {
    SCOPED_TRACE(path);
    AudioFileReader reader(path, 48000);
    const int64_t counted = reader.countFrames(int64_t{1} << 40);
    if (path == flac) {
      EXPECT_EQ(counted, static_cast<int64_t>(frames));
    } else {  // the last packet whole, as its page no longer trims it
      EXPECT_GE(counted, static_cast<int64_t>(frames));
      EXPECT_LT(counted, static_cast<int64_t>(frames) + 4096);
    }
    EXPECT_EQ(reader.countFrames(100), 100);  // the count stops at its limit
    // Each count starts the file again.
    std::vector<float> left(frames), right(frames);
    float* planes[] = {left.data(), right.data()};
    EXPECT_EQ(reader.read(planes, frames), frames);
    if (path == flac) {
      for (size_t i = 0; i < frames; ++i) ASSERT_EQ(left[i], sampleValue(i, 0)) << i;
    }
  }
}

// As a sound file's samples: a non-number or an infinity is silence, the rest is held within
// full scale, so no input can put either on the output.
TEST(AudioFileReader, HoldsSamplesWithinFullScale) {
  const float inf = std::numeric_limits<float>::infinity();
  const float given[] = {std::nanf(""), inf, -inf, 1e30f, -3.0f, 0.25f, -1.0f, 1.0f};
  const float held[] = {0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.25f, -1.0f, 1.0f};
  fixtures::TempDir dir;
  const std::string path = dir.file("float.wav");
  ASSERT_TRUE(fixtures::floatWaveFile({std::begin(given), std::end(given)}, 1, 48000).save(path));
  AudioFileReader reader(path, 0);
  std::vector<float> left(std::size(given), 9.0f);
  float* planes[] = {left.data(), nullptr};
  ASSERT_EQ(reader.read(planes, left.size()), left.size());
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], held[i]) << "sample " << i;
}
