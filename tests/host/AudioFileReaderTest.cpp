#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/AudioFileReader.h"
#include "host/HostFailure.h"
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
    EXPECT_EQ(reader.frames(), static_cast<int64_t>(frames));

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
  writeFile(wrongRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 100);
  writeFile(surround, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 3, 100);
  std::ofstream(text) << "not a sound file\n";
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {wrongRate, "44100 Hz"},
      {surround, "3 channels"},
      {text, "cannot read"},
      {dir.file("absent.wav"), "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      AudioFileReader reader(c.path, 48000);
      ADD_FAILURE() << "opened";
    } catch (const HostFailure& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.exitCode(), kExitFailed);
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}
