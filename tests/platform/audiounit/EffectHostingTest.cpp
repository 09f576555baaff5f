// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include "tests/platform/audiounit/UnitHost.h"

using namespace testunits;

namespace {

// The host's side of an effect's input: each call fills the unit's buffers with channel c's
// frames c * 100 + i, or does what `mode` says.
struct InputSource {
  // Fill writes through the pointers the unit passes in. OwnBuffers swaps them for storage held
  // here, and ShortOwnBuffer does the same but understates the size of buffer 0. NullBuffer clears
  // the pointer of buffer 0 alone, and Fail returns before it touches the list.
  enum class Mode { Fill, OwnBuffers, NullBuffer, ShortOwnBuffer, Fail };

  // refCon is the InputSource that asCallback() put there. The call count and the bus are recorded
  // before the switch, so they are kept even when the mode then fails the call.
  static OSStatus callback(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*,
                           uint32_t bus, uint32_t frames, AudioBufferList* io) {
    auto& self = *static_cast<InputSource*>(refCon);
    ++self.calls;
    self.lastBus = bus;
    switch (self.mode) {
      case Mode::Fail:
        return -1234;
      case Mode::NullBuffer:
        io->buffers[0].data = nullptr;
        return noErr;
      case Mode::OwnBuffers:
      case Mode::ShortOwnBuffer:
        for (uint32_t c = 0; c < io->numberBuffers; ++c) {
          // assign() may move the vector's storage, so the pointer handed out below holds until
          // the next call refills this channel. Channel 0 holds 50 throughout and channel 1 holds
          // 51.
          self.own[c].assign(frames, 50.0f + static_cast<float>(c));
          io->buffers[c].data = self.own[c].data();
          io->buffers[c].dataByteSize = frames * sizeof(float);
        }
        // One float less than the frames need: for 64 frames, 252 bytes instead of 256. The data
        // itself is complete, so the stated size is all the unit can object to.
        if (self.mode == Mode::ShortOwnBuffer) io->buffers[0].dataByteSize -= 4;
        return noErr;
      case Mode::Fill:
        for (uint32_t c = 0; c < io->numberBuffers; ++c) {
          float* data = io->channel(c);
          for (uint32_t i = 0; i < frames; ++i) data[i] = static_cast<float>(c * 100 + i);
        }
        return noErr;
    }
    return noErr;
  }

  // The value Fill writes, for use in expectations: channel 1, frame 7 gives 107. These are small
  // whole numbers, which a float holds exactly, so the tests can compare with equality.
  static float sample(uint32_t channel, uint32_t frame) {
    return static_cast<float>(channel * 100 + frame);
  }

  // Passes out the address of this object, which must therefore stay in place for as long as a
  // unit may pull from it.
  AURenderCallbackStruct asCallback() { return {&InputSource::callback, this}; }

  Mode mode = Mode::Fill;
  int calls = 0;
  // Starts at a bus that no test uses, so reading 0 later proves that the callback stored it.
  uint32_t lastBus = 99;
  std::vector<float> own[AudioBufferList::kMaxBuffers];
};

constexpr uint32_t kFrames = 64;

// An opened effect with `inChannels` of input, a stereo output, and a source attached.
struct Effect {
  // The output keeps the format the unit opened with. The checks are EXPECT because googletest's
  // ASSERT macros return from the function, which a constructor does not allow. Both members exist
  // by the time the body runs, so the address taken from source is final.
  explicit Effect(uint32_t inChannels, ComponentEntryFunction entry = TestEffectEntry)
      : host(entry, kEffectDescription) {
    EXPECT_EQ(host.setFormat(kAudioUnitScope_Input, 0, 44100.0, inChannels), noErr);
    EXPECT_EQ(host.set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                       source.asCallback()),
              noErr);
  }
  HostedUnit host;
  InputSource source;
};

}  // namespace

TEST(EffectHosting, PullsItsInputAndProcessesIntoSeparateBuffers) {
  // One channel must be spread over both outputs, two map one to one, and of six the last four
  // must not reach the output.
  for (const uint32_t inChannels : {1u, 2u, 6u}) {
    Effect effect(inChannels);
    ASSERT_EQ(AudioUnitInitialize(effect.host.unit), noErr) << inChannels;
    HostBuffers out(2, kFrames);
    ASSERT_EQ(render(effect.host, out.list, kFrames), noErr) << inChannels;
    EXPECT_EQ(effect.source.calls, 1);
    EXPECT_EQ(effect.source.lastBus, 0u);
    for (uint32_t c = 0; c < 2; ++c) {
      for (uint32_t i = 0; i < kFrames; ++i) {
        // The same clamp as in TestEffect::ProcessBufferLists. With mono input, c = 1 becomes
        // channel 0, so both sides expect the same samples; with six inputs c stays as it is.
        const float expected = InputSource::sample(std::min(c, inChannels - 1), i) + kInitialLevel;
        ASSERT_EQ(out.channels[c][i], expected) << inChannels << " channel " << c << " frame " << i;
      }
    }
    // The record lives inside the unit, so it is read while effect is still in scope.
    const Calls& calls = *TestEffect::lastCalls;
    EXPECT_EQ(calls.processedIn->numberBuffers, inChannels);
    EXPECT_EQ(calls.processedOutData, out.channels[0].data());
    EXPECT_NE(calls.processedInData, calls.processedOutData);
  }
}

TEST(EffectHosting, ChannelConfigurationIsCheckedAtInitialize) {
  // TestEffect declares -1 in and 2 out, which accepts any number of inputs but exactly two
  // outputs. That is why 8 in passes while 1 or 3 out is refused.
  struct Case {
    uint32_t in;
    uint32_t out;
    OSStatus expected;
  } cases[] = {
      {1, 2, noErr},
      {2, 2, noErr},
      {8, 2, noErr},
      {2, 1, kAudioUnitErr_FormatNotSupported},
      {2, 3, kAudioUnitErr_FormatNotSupported},
  };
  for (const Case& c : cases) {
    HostedUnit host(TestEffectEntry, kEffectDescription);
    // Both formats are accepted one by one. The combination is judged at initialization, so these
    // calls must succeed even in the cases that are refused later.
    ASSERT_EQ(host.setFormat(kAudioUnitScope_Input, 0, 48000.0, c.in), noErr);
    ASSERT_EQ(host.setFormat(kAudioUnitScope_Output, 0, 48000.0, c.out), noErr);
    EXPECT_EQ(AudioUnitInitialize(host.unit), c.expected) << c.in << " in, " << c.out << " out";
  }
}

TEST(EffectHosting, BypassPassesTheInputThrough) {
  for (const uint32_t inChannels : {1u, 2u}) {
    Effect effect(inChannels);
    ASSERT_EQ(AudioUnitInitialize(effect.host.unit), noErr);
    // Set after initialization: bypass can be switched on a running unit, unlike the stream
    // format.
    ASSERT_EQ(effect.host.set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, 1u),
              noErr);
    uint32_t bypassed = 0;
    ASSERT_EQ(effect.host.get(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, bypassed),
              noErr);
    EXPECT_EQ(bypassed, 1u);

    HostBuffers out(2, kFrames);
    ASSERT_EQ(render(effect.host, out.list, kFrames), noErr);
    for (uint32_t c = 0; c < 2; ++c) {
      // A mono input reaches both sides.
      EXPECT_EQ(out.channels[c][5], InputSource::sample(std::min(c, inChannels - 1), 5));
    }
    ASSERT_EQ(effect.host.set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, 0u),
              noErr);
    // Renders into the same buffers, which still hold the bypassed samples. The level must be back
    // on top of the input: for stereo, frame 5 of the right side goes from 105 to 105 plus the
    // level.
    ASSERT_EQ(render(effect.host, out.list, kFrames), noErr);
    EXPECT_EQ(out.channels[1][5], InputSource::sample(std::min(1u, inChannels - 1), 5) + kInitialLevel);
  }
  // An instrument has no input to pass through, so it does not know the property at all.
  HostedUnit instrument(TestInstrumentEntry, kInstrumentDescription);
  uint32_t bypassed = 0;
  EXPECT_EQ(instrument.get(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, bypassed),
            kAudioUnitErr_InvalidProperty);
}

TEST(EffectHosting, InputTroubleEndsTheRender) {
  using Mode = InputSource::Mode;
  // The source's own error code must come back unchanged, while a buffer list it has spoiled
  // becomes a parameter error. Supplying complete buffers of its own is allowed.
  struct Case {
    const char* what;
    Mode mode;
    OSStatus expected;
  } cases[] = {
      {"the source fails", Mode::Fail, -1234},
      {"a buffer taken away", Mode::NullBuffer, kAudio_ParamError},
      {"a buffer of its own too short", Mode::ShortOwnBuffer, kAudio_ParamError},
      {"buffers of its own", Mode::OwnBuffers, noErr},
  };
  for (const Case& c : cases) {
    Effect effect(2);
    ASSERT_EQ(AudioUnitInitialize(effect.host.unit), noErr);
    effect.source.mode = c.mode;
    HostBuffers out(2, kFrames);
    EXPECT_EQ(render(effect.host, out.list, kFrames), c.expected) << c.what;
    if (c.expected != noErr) {
      // -7 is what the host's buffers hold until something is written, so a failed pull must end
      // the render before any output.
      EXPECT_EQ(out.channels[0][0], -7.0f) << c.what;
    } else {
      EXPECT_EQ(out.channels[1][kFrames - 1], 51.0f + kInitialLevel) << c.what;
    }
    // The next block starts from the unit's own buffers again.
    effect.source.mode = Mode::Fill;
    EXPECT_EQ(render(effect.host, out.list, kFrames), noErr) << c.what;
    // Fill writes through the pointers it is given, so a null or borrowed pointer left over from
    // the block before would show here. Frame 3 must be 3 plus the level, not 50 plus the level.
    EXPECT_EQ(out.channels[0][3], InputSource::sample(0, 3) + kInitialLevel) << c.what;
  }

  // A lacking source does not prevent initialization; it is reported when a render tries to pull.
  HostedUnit unconnected(TestEffectEntry, kEffectDescription);
  ASSERT_EQ(AudioUnitInitialize(unconnected.unit), noErr);
  HostBuffers out(2, kFrames);
  EXPECT_EQ(render(unconnected, out.list, kFrames), kAudioUnitErr_NoConnection);
}

TEST(EffectHosting, InPlaceEffectFindsItsInputInTheOutputBuffers) {
  Effect effect(2, InPlaceTestEffectEntry);
  ASSERT_EQ(AudioUnitInitialize(effect.host.unit), noErr);
  HostBuffers out(2, kFrames);
  ASSERT_EQ(render(effect.host, out.list, kFrames), noErr);
  const Calls& calls = *TestEffect::lastCalls;
  // Input and output are the same memory: the source writes into the host's buffer and the effect
  // adds its level there.
  EXPECT_EQ(calls.processedInData, out.channels[0].data());
  EXPECT_EQ(calls.processedOutData, out.channels[0].data());
  EXPECT_EQ(out.channels[1][7], InputSource::sample(1, 7) + kInitialLevel);

  // Without channel configurations, input and output must match.
  Effect mono(1, InPlaceTestEffectEntry);
  EXPECT_EQ(AudioUnitInitialize(mono.host.unit), kAudioUnitErr_FormatNotSupported);
}
