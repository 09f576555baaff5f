// SPDX-License-Identifier: ISC
// Rendering through the built bundle: the instrument's drone, the effect's input with the drone
// added, and the host's initialize calls around them.

#include <gtest/gtest.h>

#include "tests/plugin/BundleHost.h"

using bundlehost::Buffers;
using bundlehost::Unit;

namespace {

constexpr uint32_t kFrames = 512;

// An initialized instrument at 48 kHz with `kFrames` frames per slice and factory program 0.
// The same take at every pluck: two instances that draw their plucks from the process's one
// sequence in turn then play alike.
void playSameTakes(Unit& unit) {
  const float none = 0.0f;
  ASSERT_EQ(unit.set(kDronesProperty_PluckVariation, kAudioUnitScope_Global, 0, none), noErr);
}

void startProgramZero(Unit& unit) {
  ASSERT_EQ(unit.openStatus, noErr);
  ASSERT_EQ(unit.setFormat(kAudioUnitScope_Output, 48000.0, 2), noErr);
  ASSERT_EQ(unit.setMaxFrames(kFrames), noErr);
  ASSERT_EQ(unit.selectPreset(0), noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
}

// The effect's input: a ramp in each channel, channel c scaled by c + 1.
float ramp(uint32_t channel, uint32_t frame) {
  return 0.001f * static_cast<float>(frame % 100) * static_cast<float>(channel + 1);
}

OSStatus rampInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                   uint32_t frames, AudioBufferList* data) {
  for (uint32_t c = 0; c < data->numberBuffers; ++c) {
    float* out = data->channel(c);
    for (uint32_t i = 0; i < frames; ++i) out[i] = ramp(c, i);
  }
  return noErr;
}

}  // namespace

class ProgramZero : public testing::TestWithParam<const char*> {};

TEST_P(ProgramZero, SoundsADrone) {
  if (!bundlehost::builtInSamplesPresent()) GTEST_SKIP() << "built-in samples not generated";
  Unit unit(GetParam());
  startProgramZero(unit);
  // Two seconds: the first plucks of the cycle, or the reeds under way.
  const std::vector<float> out = bundlehost::renderBlocks(unit, 2 * 48000 / kFrames, kFrames);
  ASSERT_FALSE(out.empty());
  EXPECT_GT(bundlehost::peak(out), 0.01f);
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
}

INSTANTIATE_TEST_SUITE_P(Instruments, ProgramZero, testing::Values("Kelvaro", "Miravel"));

TEST(InstrumentRender, SilentWithoutStringsAndFlagsIt) {
  Unit unit("Kelvaro");
  ASSERT_EQ(unit.openStatus, noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
  Buffers out(2, kFrames, -7.0f);
  AudioUnitRenderActionFlags flags = 0;
  ASSERT_EQ(bundlehost::render(unit, out, kFrames, &flags), noErr);
  EXPECT_EQ(flags & kAudioUnitRenderAction_OutputIsSilence,
            kAudioUnitRenderAction_OutputIsSilence);
  EXPECT_EQ(bundlehost::peak(out.channels[0]), 0.0f);
  EXPECT_EQ(bundlehost::peak(out.channels[1]), 0.0f);
}

TEST(InstrumentRender, InitializeAgainWithNothingChangedContinuesTheCycle) {
  if (!bundlehost::builtInSamplesPresent()) GTEST_SKIP() << "built-in samples not generated";
  // One instance renders straight through; the other is uninitialized and initialized again
  // half-way, as a host does when it reconfigures a track. The drone must not restart.
  Unit straight("Kelvaro");
  Unit interrupted("Kelvaro");
  playSameTakes(straight);
  playSameTakes(interrupted);
  startProgramZero(straight);
  startProgramZero(interrupted);
  constexpr uint32_t kBlocks = 150;
  std::vector<float> first = bundlehost::renderBlocks(interrupted, kBlocks, kFrames);
  ASSERT_EQ(AudioUnitUninitialize(interrupted.unit), noErr);
  ASSERT_EQ(AudioUnitInitialize(interrupted.unit), noErr);
  ASSERT_EQ(AudioUnitInitialize(interrupted.unit), noErr);  // already initialized: no change
  const std::vector<float> second = bundlehost::renderBlocks(interrupted, kBlocks, kFrames);
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_EQ(first, bundlehost::renderBlocks(straight, 2 * kBlocks, kFrames));
}

TEST(InstrumentRender, AtMostTheMaximumFramesPerCall) {
  Unit unit("Miravel");
  ASSERT_EQ(unit.openStatus, noErr);
  ASSERT_EQ(unit.setMaxFrames(256), noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
  Buffers out(2, 257);
  EXPECT_EQ(bundlehost::render(unit, out, 256), noErr);
  EXPECT_EQ(bundlehost::render(unit, out, 257), kAudioUnitErr_TooManyFramesToProcess);
  EXPECT_EQ(unit.setMaxFrames(512), kAudioUnitErr_Initialized);
}

// The effects with a mono or a stereo input: the input (a mono one at 0.75 on both sides) plus
// the drone, which is the same whatever the input.
class EffectInput : public testing::TestWithParam<const char*> {
protected:
  // Output of one block for an input of `channels`, with or without factory program 0.
  std::vector<std::vector<float>> run(uint32_t channels, bool drone, OSStatus* initStatus) {
    Unit unit(GetParam());
    EXPECT_EQ(unit.openStatus, noErr);
    unit.setFormat(kAudioUnitScope_Input, 48000.0, channels);
    unit.setFormat(kAudioUnitScope_Output, 48000.0, 2);
    unit.setMaxFrames(kFrames);
    if (drone) unit.selectPreset(0);
    if (drone && std::string(GetParam()) == "Kelvaro Effect") playSameTakes(unit);
    AURenderCallbackStruct input{rampInput, nullptr};
    unit.set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, input);
    *initStatus = AudioUnitInitialize(unit.unit);
    if (*initStatus != noErr) return {};
    Buffers out(2, kFrames, -7.0f);
    // Past the first block, so the drone is well under way.
    for (int b = 0; b < 4; ++b) EXPECT_EQ(bundlehost::render(unit, out, kFrames), noErr);
    return out.channels;
  }
};

TEST_P(EffectInput, MonoIsScaledStereoIsCopiedTheDroneIsAdded) {
  OSStatus status = -1;
  const auto monoDry = run(1, false, &status);
  ASSERT_EQ(status, noErr);
  const auto stereoDry = run(2, false, &status);
  ASSERT_EQ(status, noErr);
  for (uint32_t i = 0; i < kFrames; ++i) {
    ASSERT_EQ(monoDry[0][i], ramp(0, i) * 0.75f) << i;
    ASSERT_EQ(monoDry[1][i], ramp(0, i) * 0.75f) << i;
    ASSERT_EQ(stereoDry[0][i], ramp(0, i)) << i;
    ASSERT_EQ(stereoDry[1][i], ramp(1, i)) << i;
  }

  if (!bundlehost::builtInSamplesPresent()) GTEST_SKIP() << "built-in samples not generated";
  const auto monoWet = run(1, true, &status);
  const auto stereoWet = run(2, true, &status);
  float droneSize = 0.0f;
  for (uint32_t c = 0; c < 2; ++c) {
    for (uint32_t i = 0; i < kFrames; ++i) {
      const float droneOfMono = monoWet[c][i] - monoDry[c][i];
      const float droneOfStereo = stereoWet[c][i] - stereoDry[c][i];
      ASSERT_NEAR(droneOfMono, droneOfStereo, 1e-6f) << c << " " << i;
      droneSize = std::fmax(droneSize, std::fabs(droneOfStereo));
    }
  }
  EXPECT_GT(droneSize, 0.001f);
}

TEST_P(EffectInput, OutputMustBeStereo) {
  Unit unit(GetParam());
  ASSERT_EQ(unit.openStatus, noErr);
  ASSERT_EQ(unit.setFormat(kAudioUnitScope_Input, 48000.0, 1), noErr);
  ASSERT_EQ(unit.setFormat(kAudioUnitScope_Output, 48000.0, 1), noErr);
  EXPECT_EQ(AudioUnitInitialize(unit.unit), kAudioUnitErr_FormatNotSupported);
}

TEST_P(EffectInput, BypassPassesTheInputThrough) {
  Unit unit(GetParam());
  ASSERT_EQ(unit.openStatus, noErr);
  ASSERT_EQ(unit.selectPreset(0), noErr);
  AURenderCallbackStruct input{rampInput, nullptr};
  ASSERT_EQ(unit.set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, input),
            noErr);
  ASSERT_EQ(unit.set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, uint32_t{1}),
            noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
  Buffers out(2, kFrames);
  for (int b = 0; b < 4; ++b) ASSERT_EQ(bundlehost::render(unit, out, kFrames), noErr);
  for (uint32_t i = 0; i < kFrames; ++i) ASSERT_EQ(out.channels[1][i], ramp(1, i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectInput, testing::Values("Kelvaro Effect", "Miravel Effect"),
                         [](const auto& param) {
                           std::string name = param.param;
                           std::erase(name, ' ');
                           return name;
                         });
