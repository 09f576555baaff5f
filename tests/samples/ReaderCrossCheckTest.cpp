// SPDX-License-Identifier: ISC
// Our readers against files written, and decoded, by libsndfile.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "samples/AudioData.h"
#include "tests/support/ReaderHarness.h"
#include "tests/support/TempDir.h"

namespace {

// Writes one synthetic signal through libsndfile in several formats, decodes each file both with
// libsndfile and with the program's own reader, and demands equal floats. Each entry gives the
// libsndfile format, the channel count and a file name, whose extension decides which of the
// readers is tested.
struct Written {
  int format;
  int channels;
  const char* fileName;
};

// Writes a few thousand frames of two detuned sines at full scale, so every bit of the
// 24-bit range is exercised.
bool writeWithSndfile(const std::string& path, const Written& w, int frames) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = w.channels;
  info.format = w.format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<double> buf(static_cast<size_t>(frames * w.channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < w.channels; ++c)
      buf[static_cast<size_t>(i * w.channels + c)] = 0.999 * std::sin(0.01 * i * (c + 1) + c);
  const bool ok = sf_writef_double(f, buf.data(), frames) == frames;
  // The close comes first in the expression, so the file is closed even after a short write, and a
  // failure while closing counts as well.
  return sf_close(f) == 0 && ok;
}

}  // namespace

TEST(ReaderCrossCheck, MatchesLibsndfileBitForBit) {
  const Written cases[] = {
      {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, "s24.wav"},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, "s16.wav"},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, "s24.aiff"},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, "s16.aif"},
  };
  fixtures::TempDir dir;
  const int frames = 30000;  // more than one read block
  for (const auto& c : cases) {
    const std::string path = dir.file(c.fileName);
    ASSERT_TRUE(writeWithSndfile(path, c, frames)) << c.fileName;

    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << c.fileName;
    std::vector<float> expected(static_cast<size_t>(frames * c.channels));
    ASSERT_EQ(sf_readf_float(f, expected.data(), frames), frames);
    sf_close(f);

    AudioData d;
    // Searching for ".aif" matches both ".aif" and ".aiff".
    const bool isAiff = std::string(c.fileName).find(".aif") != std::string::npos;
    const bool ok = isAiff ? sharedAiffReader().openFile(path.c_str(), d)
                           : sharedWaveReader().openFile(path.c_str(), d);
    // Must hold before the planes are read below.
    ASSERT_TRUE(ok) << c.fileName;
    ASSERT_EQ(d.frames, frames) << c.fileName;
    ASSERT_EQ(d.channels, c.channels) << c.fileName;
    EXPECT_EQ(d.sampleRate, 44100.0f) << c.fileName;
    for (int i = 0; i < frames; ++i) {
      // libsndfile interleaves channels while AudioData keeps a plane for each: stereo frame 5 is
      // expected[10] on the left and expected[11] on the right. ASSERT stops at the first
      // difference instead of reporting thousands.
      ASSERT_EQ(d.left[i], expected[static_cast<size_t>(i * c.channels)]) << c.fileName << " " << i;
      if (c.channels == 2) {
        ASSERT_EQ(d.right[i], expected[static_cast<size_t>(i * 2 + 1)]) << c.fileName << " " << i;
      }
    }
  }
}
