// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/LatestValue.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderGuard.h"
#include "engine/RenderPath.h"
#include "samples/TampuraSoundFile.h"
#include "engine/TampuraString.h"

namespace {

constexpr uint32_t kFrames = 8;

// The parts of an engine the render path uses, with five plain voices.
struct FakeEngine {
  TampuraString voices[5];
  std::unique_ptr<float[]> mixLeft;
  std::unique_ptr<float[]> mixRight;
  LatestValue<float> generalLevel{1.0f};
  RenderGuard renderGuard;
  int blockSizeChanges = 0;
  int advances = 0;

  void changeBlockSize(int32_t frames) {
    ++blockSizeChanges;
    mixLeft.reset(new float[static_cast<size_t>(frames)]());
    mixRight.reset(new float[static_cast<size_t>(frames)]());
    for (auto& v : voices) v.prepare(44100.0f, static_cast<uint16_t>(frames));
  }
  void advanceScheduler() { ++advances; }
};

// A loaded sound-file entry with the given planes (one or two), at the output rate.
std::unique_ptr<TampuraSoundFile> fileWith(std::vector<std::vector<float>> planes) {
  auto file = std::make_unique<TampuraSoundFile>("fixture");
  const auto frames = static_cast<int32_t>(planes[0].size());
  file->data = std::make_unique<AudioData>();
  file->data->sampleRate = 44100.0f;
  file->data->allocate(static_cast<int32_t>(planes.size()), frames);
  for (size_t c = 0; c < planes.size(); ++c)
    for (int32_t i = 0; i < frames; ++i) file->data->data[c * frames + i] = planes[c][i];
  file->data->loaded = true;
  file->loadAttempted = true;
  return file;
}

std::vector<float> ramp(int n, float start, float step) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(start + step * static_cast<float>(i));
  return v;
}

void sounding(TampuraString& voice, TampuraSoundFile& file, float level) {
  voice.setStringFile(&file);
  voice.on.set(true);
  voice.level.set(level);
  voice.pluck();
}

struct Output {
  std::vector<float> left = std::vector<float>(kFrames, 7.0f);  // garbage the render overwrites
  std::vector<float> right = std::vector<float>(kFrames, 7.0f);
};

}  // namespace

TEST(RenderPath, InstrumentWithoutSoundingVoicesWritesSilenceAndSaysSo) {
  FakeEngine engine;
  RenderPath path;
  path.initialize(engine, kFrames);
  auto file = fileWith({ramp(32, 0.1f, 0.1f)});
  engine.voices[0].setStringFile(file.get());  // loaded and plucked, but switched off
  engine.voices[0].pluck();
  Output out;
  EXPECT_TRUE(path.renderInstrument(engine, out.left.data(), out.right.data(), kFrames));
  EXPECT_EQ(out.left, std::vector<float>(kFrames, 0.0f));
  EXPECT_EQ(out.right, std::vector<float>(kFrames, 0.0f));
  EXPECT_EQ(engine.advances, 1);
  EXPECT_EQ(engine.voices[0].playback.position.get(), 0.0);  // an off voice does not advance

  EXPECT_TRUE(path.renderInstrument(engine, out.left.data(), out.right.data(), 0));
}

TEST(RenderPath, InstrumentScalesAndSumsMonoAndStereoVoices) {
  FakeEngine engine;
  RenderPath path;
  path.initialize(engine, kFrames);
  const auto sl = ramp(32, 0.01f, 0.01f), sr = ramp(32, -0.5f, 0.02f), m = ramp(32, 0.3f, -0.03f);
  auto stereo = fileWith({sl, sr});
  auto mono = fileWith({m});
  engine.generalLevel.set(0.8f);

  // One mono voice alone: both channels carry it.
  sounding(engine.voices[1], *mono, 0.5f);
  Output out;
  EXPECT_FALSE(path.renderInstrument(engine, out.left.data(), out.right.data(), kFrames));
  const float l2 = 0.5f * 0.8f;
  for (uint32_t i = 0; i < kFrames; ++i) {
    EXPECT_EQ(out.left[i], m[i] * l2);
    EXPECT_EQ(out.right[i], m[i] * l2);
  }

  // A stereo voice first, then the mono one through the mix buffers.
  sounding(engine.voices[0], *stereo, 0.25f);
  engine.voices[1].playback.position.set(0.0);
  EXPECT_FALSE(path.renderInstrument(engine, out.left.data(), out.right.data(), kFrames));
  const float l1 = 0.25f * 0.8f;
  for (uint32_t i = 0; i < kFrames; ++i) {
    EXPECT_EQ(out.left[i], sl[i] * l1 + m[i] * l2) << i;
    EXPECT_EQ(out.right[i], sr[i] * l1 + m[i] * l2) << i;
  }
}

TEST(RenderPath, ARestartedVoiceFadesOverOneBlock) {
  FakeEngine engine;
  RenderPath path;
  path.initialize(engine, 4);
  const auto m = ramp(64, 0.01f, 0.01f);
  auto file = fileWith({m});
  sounding(engine.voices[0], *file, 1.0f);
  Output out;
  path.renderInstrument(engine, out.left.data(), out.right.data(), 4);  // frames 0..3
  engine.voices[0].pluck();                                              // while sounding
  path.renderInstrument(engine, out.left.data(), out.right.data(), 4);  // frames 4..7, faded
  const float ramp4[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.left[i], m[4 + i] * ramp4[i]) << i;
  path.renderInstrument(engine, out.left.data(), out.right.data(), 4);  // the new pluck
  EXPECT_EQ(out.left[0], m[0]);
}

// A general level changed between blocks moves linearly across 3 ms (132 frames at 44.1 kHz,
// longer than these blocks), reaching the new level exactly; then the voices scale as one factor
// again. The first voice renders in place, the second through the mix buffers.
TEST(RenderPath, AChangedLevelRampsAcrossThreeMillisecondsAndThenHolds) {
  FakeEngine engine;
  RenderPath path;
  constexpr uint32_t kBlock = 64, kRamp = 132;
  path.initialize(engine, kBlock);
  auto mono = fileWith({std::vector<float>(1024, 1.0f)});
  auto stereo = fileWith({std::vector<float>(1024, 0.5f), std::vector<float>(1024, 0.25f)});
  sounding(engine.voices[0], *mono, 1.0f);
  sounding(engine.voices[1], *stereo, 1.0f);
  std::vector<float> l(kBlock), r(kBlock), left, right;
  path.renderInstrument(engine, l.data(), r.data(), kBlock);
  EXPECT_EQ(l, std::vector<float>(kBlock, 1.5f));
  engine.generalLevel.set(0.5f);
  for (int b = 0; b < 4; ++b) {
    path.renderInstrument(engine, l.data(), r.data(), kBlock);
    left.insert(left.end(), l.begin(), l.end());
    right.insert(right.end(), r.begin(), r.end());
  }
  for (uint32_t k = 0; k < kRamp; ++k) {
    const float gain = 1.0f - 0.5f * static_cast<float>(k + 1) / kRamp;
    EXPECT_NEAR(left[k], 1.5f * gain, 1e-6f) << k;
    EXPECT_NEAR(right[k], 1.25f * gain, 1e-6f) << k;
  }
  for (uint32_t k = kRamp; k < left.size(); ++k) {
    EXPECT_EQ(left[k], 1.0f * 0.5f + 0.5f * 0.5f) << k;
    EXPECT_EQ(right[k], 1.0f * 0.5f + 0.25f * 0.5f) << k;
  }
}

TEST(RenderPath, BlockSizeChangeReachesTheEngineOncePerChange) {
  FakeEngine engine;
  RenderPath path;
  path.initialize(engine, 512);
  auto file = fileWith({ramp(2048, 0.0f, 0.0001f)});
  sounding(engine.voices[0], *file, 1.0f);
  std::vector<float> l(512), r(512);
  EXPECT_EQ(engine.blockSizeChanges, 1);  // initialisation
  path.renderInstrument(engine, l.data(), r.data(), 512);
  EXPECT_EQ(engine.blockSizeChanges, 1);
  path.renderInstrument(engine, l.data(), r.data(), 256);
  path.renderInstrument(engine, l.data(), r.data(), 256);
  EXPECT_EQ(engine.blockSizeChanges, 2);
  EXPECT_EQ(path.blockFrames(), 256u);
  EXPECT_EQ(engine.voices[0].playback.blockSize, 256);
  EXPECT_EQ(engine.voices[0].playback.fadeRamp[0], 255.0f / 256.0f);
}

TEST(RenderPath, EffectMixesTheDroneIntoItsInput) {
  const auto in0 = ramp(kFrames, 0.123f, 0.071f), in1 = ramp(kFrames, -0.3f, 0.05f);
  const auto m = ramp(32, 0.2f, 0.01f);
  struct Case {
    const char* what;
    bool drone;
    uint32_t inputs;
  } cases[] = {{"stereo, silent drone", false, 2},
               {"stereo, drone", true, 2},
               {"mono, silent drone", false, 1},
               {"mono, drone", true, 1}};
  for (const auto& c : cases) {
    FakeEngine engine;
    RenderPath path;
    path.initialize(engine, kFrames);
    auto file = fileWith({m});
    if (c.drone) sounding(engine.voices[2], *file, 0.5f);
    const float* inputs[] = {in0.data(), in1.data()};
    Output out;
    path.renderEffect(engine, inputs, c.inputs, out.left.data(), out.right.data(), 2, kFrames);
    for (uint32_t i = 0; i < kFrames; ++i) {
      const float drone = c.drone ? m[i] * 0.5f : 0.0f;
      if (c.inputs == 2) {
        // Copied bit for bit; the drone is added unscaled.
        EXPECT_EQ(out.left[i], c.drone ? in0[i] + drone : in0[i]) << c.what << i;
        EXPECT_EQ(out.right[i], c.drone ? in1[i] + drone : in1[i]) << c.what << i;
      } else {
        EXPECT_EQ(out.left[i], c.drone ? in0[i] * 0.75f + drone : in0[i] * 0.75f) << c.what;
        EXPECT_EQ(out.right[i], out.left[i]) << c.what;
      }
    }
  }
}

TEST(RenderPath, EffectLeavesTheOutputAloneForLayoutsItDoesNotServe) {
  FakeEngine engine;
  RenderPath path;
  path.initialize(engine, kFrames);
  const auto in = ramp(kFrames, 0.5f, 0.01f);
  const float* inputs[] = {in.data(), in.data(), in.data()};
  Output out;
  path.renderEffect(engine, inputs, 2, out.left.data(), out.right.data(), 1, kFrames);
  EXPECT_EQ(out.left, std::vector<float>(kFrames, 7.0f));
  path.renderEffect(engine, inputs, 3, out.left.data(), out.right.data(), 2, kFrames);
  EXPECT_EQ(out.left, std::vector<float>(kFrames, 7.0f));
  EXPECT_EQ(out.right, std::vector<float>(kFrames, 7.0f));
}

TEST(RenderPath, EffectWorksInPlace) {
  FakeEngine engine;
  RenderPath path;
  path.initialize(engine, kFrames);
  auto stereoIn = ramp(kFrames, 0.1f, 0.1f);
  auto right = ramp(kFrames, -0.1f, -0.1f);
  const auto expectLeft = stereoIn, expectRight = right;
  const float* inputs[] = {stereoIn.data(), right.data()};
  path.renderEffect(engine, inputs, 2, stereoIn.data(), right.data(), 2, kFrames);
  EXPECT_EQ(stereoIn, expectLeft);
  EXPECT_EQ(right, expectRight);

  // A mono input that is also the left output.
  auto mono = ramp(kFrames, 0.4f, 0.01f);
  const auto original = mono;
  std::vector<float> outRight(kFrames);
  const float* monoIn[] = {mono.data()};
  path.renderEffect(engine, monoIn, 1, mono.data(), outRight.data(), 2, kFrames);
  for (uint32_t i = 0; i < kFrames; ++i) {
    EXPECT_EQ(mono[i], original[i] * 0.75f);
    EXPECT_EQ(outRight[i], original[i] * 0.75f);
  }
}

TEST(RenderPath, AVoiceSwitchedWhileItSoundsFadesOverOneBlockAndKeepsItsPlace) {
  // Blocks of 4 with the restart's ramp 3/4, 1/2, 1/4, 0, and its mirror 1/4 ... 1 for a switch
  // on. A second voice plays throughout, so the switched one goes through the mix buffers too.
  const float out[] = {0.75f, 0.5f, 0.25f, 0.0f};
  const float in[] = {0.25f, 0.5f, 0.75f, 1.0f};
  const auto m = ramp(64, 0.01f, 0.01f), other = ramp(64, -0.5f, 0.001f);
  for (const bool withOther : {false, true}) {
    SCOPED_TRACE(withOther);
    FakeEngine engine;
    RenderPath path;
    path.initialize(engine, 4);
    auto file = fileWith({m});
    auto second = fileWith({other});
    if (withOther) sounding(engine.voices[0], *second, 1.0f);
    sounding(engine.voices[1], *file, 1.0f);
    Output o;
    auto block = [&] { path.renderInstrument(engine, o.left.data(), o.right.data(), 4); };
    auto others = [&](int frame) { return withOther ? other[frame] : 0.0f; };
    block();  // frames 0..3 as they are
    engine.voices[1].on.set(false);
    block();  // frames 4..7 fading out
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(o.left[i], others(4 + i) + m[4 + i] * out[i]) << i;
      EXPECT_EQ(o.right[i], o.left[i]) << i;
    }
    block();  // off: silent, and the voice stays at frame 8
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o.left[i], others(8 + i)) << i;
    EXPECT_EQ(engine.voices[1].playback.position.get(), 8.0);
    engine.voices[1].on.set(true);
    block();  // frames 8..11 fading in
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o.left[i], others(12 + i) + m[8 + i] * in[i]) << i;
    block();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o.left[i], others(16 + i) + m[12 + i]) << i;
  }
}

// Each pluck of a built-in set takes its own level: the next take sounds at that level from its
// first frame, after a restart's fade as after a take that ended, never ramped from the last.
TEST(RenderPath, ASetsNextTakeStartsAtItsOwnLevel) {
  ProcessRandom::seed(3);
  FakeEngine engine;
  RenderPath path;
  constexpr uint32_t kBlock = 8;  // far shorter than a level ramp
  path.initialize(engine, kBlock);
  auto set = fileWith({std::vector<float>(56, 1.0f)});
  for (int32_t t = 0; t < 2; ++t) set->data->takes.push_back({28 * t, 28, 0, 1.0});
  TampuraString& voice = engine.voices[0];
  sounding(voice, *set, 1.0f);
  Output out;
  const auto expectBlockAt = [&](float level) {
    path.renderInstrument(engine, out.left.data(), out.right.data(), kBlock);
    EXPECT_EQ(out.left, std::vector<float>(kBlock, level));
    EXPECT_EQ(out.right, std::vector<float>(kBlock, level));
  };
  expectBlockAt(voice.pluckLevel.get());

  // A pluck while the take sounds: one block fades it, the next take follows at its own level.
  const float before = voice.pluckLevel.get();
  voice.pluck();
  path.renderInstrument(engine, out.left.data(), out.right.data(), kBlock);
  ASSERT_NE(voice.pluckLevel.get(), before);
  expectBlockAt(voice.pluckLevel.get());

  // The take ends inside a block; the pluck right after it starts the next at its own level.
  for (int b = 0; b < 3; ++b) path.renderInstrument(engine, out.left.data(), out.right.data(), kBlock);
  ASSERT_EQ(voice.playback.playing.get(), 0);
  const float ended = voice.pluckLevel.get();
  voice.pluck();
  ASSERT_NE(voice.pluckLevel.get(), ended);
  expectBlockAt(voice.pluckLevel.get());
}
