#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderPath.h"
#include "PluginVersion.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

// A user's sound file must render exactly as it always has while no voice is switched and no
// level or pitch moves: the checksums below were taken from renders of these fixtures before the
// built-in sets got their bellows and zones, the switching fades and the level ramps.
namespace {

// A stereo 16-bit WAVE file of two detuned partials each, two seconds at 44.1 kHz, decaying.
std::string writeTone(const fixtures::TempDir& dir) {
  fixtures::Pcm pcm;
  pcm.channels = 2;
  for (int i = 0; i < 88200; ++i) {
    const double t = i / 44100.0, decay = std::exp(-t * 0.7);
    const double l = 0.5 * std::sin(2 * M_PI * 165.0 * t) + 0.2 * std::sin(2 * M_PI * 990.7 * t);
    const double r = 0.45 * std::sin(2 * M_PI * 165.3 * t) + 0.25 * std::sin(2 * M_PI * 1321 * t);
    pcm.samples.push_back(static_cast<int32_t>(std::lround(20000.0 * decay * l)));
    pcm.samples.push_back(static_cast<int32_t>(std::lround(20000.0 * decay * r)));
  }
  const std::string path = dir.file("tone.wav");
  EXPECT_TRUE(fixtures::waveFile(pcm).save(path));
  return path;
}

// FNV-1a over the bits of every output sample.
struct Checksum {
  uint64_t value = 1469598103934665603ull;
  void add(const float* x, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t bits;
      std::memcpy(&bits, &x[i], sizeof bits);
      for (int b = 0; b < 4; ++b) {
        value ^= (bits >> (8 * b)) & 0xFFu;
        value *= 1099511628211ull;
      }
    }
  }
};

// Three seconds at 48 kHz in blocks of 512. (A retune glides over the block since pitches
// moved smoothly, so the voices hold their tuning here.)
template <class Engine>
uint64_t render(Engine& engine) {
  RenderPath path;
  path.initialize(engine, 512);
  std::vector<float> left(512), right(512);
  Checksum sum;
  for (int block = 0; block < 3 * 48000 / 512; ++block) {
    path.renderInstrument(engine, left.data(), right.data(), 512);
    sum.add(left.data(), 512);
    sum.add(right.data(), 512);
  }
  return sum.value;
}

template <class Engine>
void setUpVoices(Engine& engine, const std::string& file, int quality) {
  engine.changeSampleRate(48000.0);
  engine.setQuality(quality);
  const int semitones[] = {-5, 0, -12, 7, 0};
  for (int s = 0; s < 4; ++s) {
    ASSERT_TRUE(engine.selectFile(s, file));
    engine.setOn(s, s < 3);
    engine.setFader(s, 0.3f + 0.1f * static_cast<float>(s));
    engine.setSemitones(s, semitones[s]);
    engine.setCents(s, 2 * s - 1);
  }
}

}  // namespace

TEST(UserFileRender, PlaysBitForBitAsBeforeAtEveryQuality) {
  fixtures::TempDir dir;
  const std::string file = writeTone(dir);
  // quality: 0 Medium, 1 Correct, 2 High.
  const uint64_t shruti[] = {0x78430d839c13e4c8ull, 0xa9404fc2caea1c1cull,
                             0x1bea87db55afdc87ull};
  const uint64_t tampura[] = {0x4cdcdb54d2bfc36bull, 0x52945f4338baaf2cull,
                              0x51f085ef7b5f9fc3ull};
  for (int quality = 0; quality < 3; ++quality) {
    SCOPED_TRACE(quality);
    Miravel box(kPluginVersion);
    setUpVoices(box, file, quality);
    const uint64_t boxSum = render(box);
    EXPECT_EQ(boxSum, shruti[quality]) << std::hex << boxSum;

    ProcessRandom::seed(5);
    Kelvaro strings(kPluginVersion);
    setUpVoices(strings, file, quality);
    for (int s = 0; s < 4; ++s) strings.setNoteLength(s, 300 + 100 * s);
    strings.setFuzz(0.3f);
    const uint64_t stringsSum = render(strings);
    EXPECT_EQ(stringsSum, tampura[quality]) << std::hex << stringsSum;
  }
}
