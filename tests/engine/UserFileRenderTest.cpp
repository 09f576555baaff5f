// A user's sound file plays exactly as it always has, whatever the built-in sets do at their
// plucks: the checksums of these renders were taken from the engine before the sets had takes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "PluginVersion.h"
#include "engine/Kelvaro.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderPath.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// A stereo pluck-like noise burst, decaying, from integer arithmetic alone (the same bytes on
// every machine); `channels` 1 keeps only the left.
fixtures::Pcm burst(int channels, int frames) {
  fixtures::Pcm pcm{channels, 16, {}};
  uint32_t state = 12345;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      state = state * 1664525u + 1013904223u;
      const auto noise = static_cast<int32_t>((state >> 16) % 20001) - 10000;
      pcm.samples.push_back(noise * (frames - i) / frames);
    }
  }
  return pcm;
}

// FNV-1a over the bits of every rendered float.
uint64_t checksum(const std::vector<float>& x) {
  uint64_t h = 1469598103934665603ull;
  for (float v : x) {
    const auto bits = std::bit_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) {
      h ^= (bits >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Program 9 ("Pancham (no samples)") on the file, with speed variation, at one quality: 3 s at
// 48 kHz in blocks of 300 frames, both channels one after the other.
uint64_t renderChecksum(const std::string& file, int32_t quality, float variation) {
  ProcessRandom::seed(1);
  Kelvaro engine(kPluginVersion);
  engine.changeSampleRate(48000.0);
  engine.applyProgram(9);
  for (int32_t s = 0; s < 5; ++s) EXPECT_TRUE(engine.selectFile(s, file));
  engine.setQuality(quality);
  engine.setFuzz(0.4f);
  engine.setPluckVariation(variation);
  RenderPath path;
  constexpr uint32_t kBlock = 300;
  path.initialize(engine, kBlock);
  std::vector<float> left(kBlock), right(kBlock), out;
  for (int b = 0; b < 3 * 48000 / static_cast<int>(kBlock); ++b) {
    path.renderInstrument(engine, left.data(), right.data(), kBlock);
    out.insert(out.end(), left.begin(), left.end());
    out.insert(out.end(), right.begin(), right.end());
  }
  return checksum(out);
}

}  // namespace

TEST(UserFileRender, EveryQualityRendersBitForBitAsBefore) {
  fixtures::TempDir dir;
  const std::string stereo = dir.file("burst.wav"), mono = dir.file("mono.wav");
  ASSERT_TRUE(fixtures::waveFile(burst(2, 30000), 44100).save(stereo));
  ASSERT_TRUE(fixtures::waveFile(burst(1, 20000), 22050).save(mono));
  struct Case {
    const std::string& file;
    int32_t quality;
    uint64_t expected;
  };
  const Case cases[] = {
      {stereo, 0, 0x9833d70bf7479400ull}, {stereo, 1, 0xf9892269ae4a841aull},
      {stereo, 2, 0xfb32c46c025449d2ull}, {mono, 0, 0xcdaf6deba16b496bull},
      {mono, 1, 0xf7bdc594b61cea07ull},   {mono, 2, 0xd9ca9b59920ad06bull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " quality " + std::to_string(c.quality));
    const uint64_t natural = renderChecksum(c.file, c.quality, 1.0f);
    std::printf("user file %s quality %d: 0x%016llxull\n", c.file == stereo ? "stereo" : "mono",
                c.quality, static_cast<unsigned long long>(natural));
    EXPECT_EQ(natural, c.expected);
    EXPECT_EQ(renderChecksum(c.file, c.quality, 0.0f), natural);
  }
}
