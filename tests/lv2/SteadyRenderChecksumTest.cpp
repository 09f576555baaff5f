// SPDX-License-Identifier: ISC
// Renders whose levels and pitches never change keep the exact bits they had before levels and
// pitches moved smoothly between blocks: checksums of whole renders, recorded before that change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/lv2/LV2TestHost.h"
#include "tests/support/SampleChecksum.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using lv2test::Instance;

uint64_t renderChecksum(Instance& instance, uint32_t frames) {
  std::vector<float> left, right;
  instance.render(frames, {256}, left, right);
  return fixtures::checksumOf(left, right);
}

// A second of a 330 Hz tone with its octave, 16-bit stereo at 44.1 kHz: played at another rate,
// so the interpolating kernels run.
std::string writeStereoTone(const fixtures::TempDir& dir) {
  fixtures::Pcm pcm;
  pcm.channels = 2;
  for (int i = 0; i < 44100; ++i) {
    const double t = i / 44100.0;
    pcm.samples.push_back(static_cast<int32_t>(9000.0 * std::sin(2.0 * M_PI * 330.0 * t)));
    pcm.samples.push_back(static_cast<int32_t>(7000.0 * std::sin(2.0 * M_PI * 660.0 * t)));
  }
  const std::string path = dir.file("tone.wav");
  fixtures::waveFile(pcm).save(path);
  return path;
}

}  // namespace

TEST(SteadyRender, KeepsItsBitsWithTheBuiltInSamples) {
  struct Case {
    const char* uri;
    uint64_t expected;
  };
  const Case cases[] = {
      {"urn:ovnr:drones:kelvaro", 10867852020429074811ull},
      // (The shruti box's built-in reeds are blown by its bellows, whose level moves by design.)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    Instance instance(c.uri);
    ASSERT_TRUE(instance.ok());
    instance.applyPreset(0);
    // The same takes in every render.
    instance.setControl("pluck_variation", 0.0f);
    const uint64_t sum = renderChecksum(instance, 4 * 48000);
    std::printf("%s: %lluull\n", c.uri, static_cast<unsigned long long>(sum));
    EXPECT_EQ(sum, c.expected);
  }
}

TEST(SteadyRender, KeepsItsBitsWithAUsersFile) {
  fixtures::TempDir dir;
  const std::string path = writeStereoTone(dir);
  Instance instance("urn:ovnr:drones:miravel");
  ASSERT_TRUE(instance.ok());
  instance.applyPreset(0);
  // The user's file alone: the built-in reeds around it would breathe with the bellows.
  for (const char* on : {"PR_MV_S_1_ON", "PR_MV_S_3_ON", "PR_MV_S_4_ON", "PR_MV_S_5_ON"})
    instance.setControl(on, 0.0f);
  instance.setControl("PR_MV_S_2_ON", 1.0f);
  instance.setControl("PR_MV_S_2_SEMI", 3.0f);
  instance.sendSoundFile("MV_STRING_FILE_2", path, instance.map(LV2_ATOM__Path));
  instance.run(256);
  instance.run(256);  // the file is installed
  EXPECT_EQ(renderChecksum(instance, 2 * 48000), 14592317226102174882ull);
}
