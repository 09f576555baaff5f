// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/audiounit/UnitHost.h"

using namespace testunits;

namespace {

// googletest builds a new fixture for each TEST_F, so every test starts with a freshly opened,
// uninitialized unit and with call counts of its own.
class InstrumentHosting : public ::testing::Test {
protected:
  HostedUnit host{TestInstrumentEntry, kInstrumentDescription};
  // lastCalls follows the instrument constructed last and is cleared when that one is destroyed.
  // Opening a second instrument within a test would make this refer to the other unit's record.
  Calls& calls() { return *TestInstrument::lastCalls; }
};

// Looks at the first frames samples only, so frames must not exceed the channel's size. Exact
// comparison works because the instrument fills a whole channel with one computed value.
bool allEqual(const std::vector<float>& channel, size_t frames, float value) {
  for (size_t i = 0; i < frames; ++i) {
    if (channel[i] != value) return false;
  }
  return true;
}

}  // namespace

TEST_F(InstrumentHosting, OpenedUnitPublishesItsParametersAndElements) {
  ASSERT_EQ(host.openStatus, noErr);
  EXPECT_EQ(GetComponentVersion(host.unit), kVersion);

  uint32_t size = 0;
  // The usual two steps: ask for the size, then pass that size in as the room available. The check
  // on size comes before the read because ids holds exactly kParameterCount entries.
  ASSERT_EQ(AudioUnitGetPropertyInfo(host.unit, kAudioUnitProperty_ParameterList,
                                     kAudioUnitScope_Global, 0, &size, nullptr),
            noErr);
  ASSERT_EQ(size, kParameterCount * sizeof(AudioUnitParameterID));
  AudioUnitParameterID ids[kParameterCount] = {};
  ASSERT_EQ(AudioUnitGetProperty(host.unit, kAudioUnitProperty_ParameterList,
                                 kAudioUnitScope_Global, 0, ids, &size),
            noErr);
  EXPECT_EQ(ids[0], kLevel);
  EXPECT_EQ(ids[1], kSwitch);
  // The store holds the unit's values before the host writes any.
  EXPECT_EQ(host.parameter(kLevel), kInitialLevel);
  // Construction writes the level alone, so the switch still has the zero its store began with.
  EXPECT_EQ(host.parameter(kSwitch), 0.0f);

  // Matches the constructor call AUBase(instance, 0, 1): no inputs and one output, beside the
  // single global element.
  const std::pair<AudioUnitScope, uint32_t> counts[] = {
      {kAudioUnitScope_Global, 1}, {kAudioUnitScope_Input, 0}, {kAudioUnitScope_Output, 1}};
  for (const auto& [scope, count] : counts) {
    // Not 0, because 0 is the right answer for the input scope and must be seen to have been
    // written.
    uint32_t elements = 99;
    EXPECT_EQ(host.get(kAudioUnitProperty_ElementCount, scope, 0, elements), noErr);
    EXPECT_EQ(elements, count) << scope;
  }
  StreamFormat format;
  ASSERT_EQ(host.get(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, format), noErr);
  EXPECT_EQ(format, StreamFormat::canonical(44100.0, 2));
}

TEST_F(InstrumentHosting, RendersOnlyWhenInitializedAndWithinTheMaximumFrames) {
  // Longer than the maximum set below, so there are samples past the rendered range to inspect.
  HostBuffers out(2, 512);
  EXPECT_EQ(render(host, out.list, 64), kAudioUnitErr_Uninitialized);
  EXPECT_EQ(out.channels[0][0], -7.0f);

  ASSERT_EQ(host.setMaxFrames(256), noErr);
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  // Read from the record that Initialize() fills, which shows that the new maximum was in place
  // when the unit prepared itself.
  EXPECT_EQ(calls().lastMaxFrames, 256u);

  AudioUnitRenderActionFlags flags = 0;
  ASSERT_EQ(render(host, out.list, 256, &flags), noErr);
  EXPECT_TRUE(allEqual(out.channels[0], 256, kInitialLevel));
  // Render() multiplies the level by the channel number counted from one, so the right side is
  // twice the left and swapped channels would be noticed.
  EXPECT_TRUE(allEqual(out.channels[1], 256, 2 * kInitialLevel));
  EXPECT_EQ(out.channels[0][256], -7.0f);  // nothing past the frames asked for
  EXPECT_EQ(flags & kAudioUnitRenderAction_OutputIsSilence, 0u);

  HostBuffers untouched(2, 512);
  // 257 is one frame over the maximum of 256. The buffers have room for 512, so the refusal comes
  // from the limit and not from their size.
  EXPECT_EQ(render(host, untouched.list, 257), kAudioUnitErr_TooManyFramesToProcess);
  EXPECT_EQ(untouched.channels[0][0], -7.0f);
  // Zero frames is a valid request that succeeds, but this holds while the unit is initialized.
  EXPECT_EQ(render(host, untouched.list, 0), noErr);

  ASSERT_EQ(AudioUnitUninitialize(host.unit), noErr);
  EXPECT_EQ(render(host, untouched.list, 64), kAudioUnitErr_Uninitialized);
}

TEST_F(InstrumentHosting, HostBufferListsAreCheckedBeforeRendering) {
  ASSERT_EQ(host.setMaxFrames(128), noErr);
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);

  // The unit has two output channels and is asked for 128 frames, so it needs exactly two buffers
  // of at least 512 bytes each. The last case offers 127 * 4 = 508 bytes.
  struct Case {
    const char* what;
    uint32_t buffers;
    uint32_t bytesOfSecond;
  } cases[] = {
      {"one buffer for two channels", 1, 128 * 4},
      {"three buffers", 3, 128 * 4},
      {"more buffers than a list holds", AudioBufferList::kMaxBuffers + 1, 128 * 4},
      {"a buffer too small", 2, 127 * 4},
  };
  for (const Case& c : cases) {
    // HostBuffers gets no more channels than a list can hold. The count in the list is overwritten
    // afterwards, so it can claim one buffer more than there is room for.
    HostBuffers out(std::min(c.buffers, AudioBufferList::kMaxBuffers), 128);
    out.list.numberBuffers = c.buffers;
    // In the one-buffer case this entry lies beyond the stated count, and the count alone causes
    // the refusal.
    out.list.buffers[1].dataByteSize = c.bytesOfSecond;
    EXPECT_EQ(render(host, out.list, 128), kAudio_ParamError) << c.what;
    EXPECT_EQ(out.channels[0][0], -7.0f) << c.what;
  }

  // Null data: the unit's own buffers are filled in and hold the audio.
  AudioBufferList own;
  own.numberBuffers = 2;
  ASSERT_EQ(render(host, own, 100), noErr);
  ASSERT_NE(own.channel(0), nullptr);
  ASSERT_NE(own.channel(1), nullptr);
  // The size is set to the frames rendered, 400 bytes for 100 frames, and not to the maximum of
  // 128 frames.
  EXPECT_EQ(own.buffers[0].dataByteSize, 100 * sizeof(float));
  EXPECT_EQ(own.channel(0)[99], kInitialLevel);
  EXPECT_EQ(own.channel(1)[0], 2 * kInitialLevel);
}

TEST_F(InstrumentHosting, SilenceIsFlagged) {
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  ASSERT_EQ(host.setParameter(kLevel, 0.0f), noErr);
  HostBuffers out(2, 64);
  // A flag is already set on entry, so the comparison below shows that the silence flag is added
  // to the host's flags and does not replace them.
  AudioUnitRenderActionFlags flags = kAudioUnitRenderAction_PreRender;
  ASSERT_EQ(render(host, out.list, 64, &flags), noErr);
  EXPECT_EQ(flags, kAudioUnitRenderAction_PreRender | kAudioUnitRenderAction_OutputIsSilence);
  // The flag does not stand in for the audio: the buffers are still written with zeros.
  EXPECT_TRUE(allEqual(out.channels[1], 64, 0.0f));
}

TEST_F(InstrumentHosting, InitializeRunsOnceUntilUninitialized) {
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  // A repeated call succeeds without reaching TestInstrument::Initialize(), so the count stays at
  // 1. Uninitializing twice is accepted in the same way, and the next initialization brings the
  // count to 2.
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  EXPECT_EQ(calls().initialize, 1);
  ASSERT_EQ(AudioUnitUninitialize(host.unit), noErr);
  ASSERT_EQ(AudioUnitUninitialize(host.unit), noErr);
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  EXPECT_EQ(calls().initialize, 2);
}

TEST_F(InstrumentHosting, StreamFormatsAreCheckedWhereTheyAreSet) {
  // Each of these three starts from the canonical format that is accepted below and departs from
  // it in one respect, so the refusal can be traced to that respect.
  StreamFormat interleaved = StreamFormat::canonical(48000.0, 2);
  interleaved.formatFlags &= ~kAudioFormatFlagIsNonInterleaved;
  StreamFormat integer = StreamFormat::canonical(48000.0, 2);
  integer.formatFlags = kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;
  integer.bitsPerChannel = 16;
  // Two bytes rather than four, because a non-interleaved frame covers one channel: 16 bits are 2
  // bytes whatever the channel count.
  integer.bytesPerFrame = integer.bytesPerPacket = 2;
  StreamFormat bigEndian = StreamFormat::canonical(48000.0, 2);
  bigEndian.formatFlags |= kAudioFormatFlagIsBigEndian;

  // The accepted format comes first and differs from the 44.1 kHz the unit opened with, so it is a
  // real change. Every later case must fail and leave it standing. NaN has a case of its own
  // because each ordered comparison with it is false, so a test for a rate of zero or less would
  // let it through.
  struct Case {
    const char* what;
    AudioUnitScope scope;
    AudioUnitElement element;
    StreamFormat format;
    OSStatus expected;
  } cases[] = {
      {"48 kHz stereo", kAudioUnitScope_Output, 0, StreamFormat::canonical(48000.0, 2), noErr},
      {"interleaved", kAudioUnitScope_Output, 0, interleaved, kAudioUnitErr_FormatNotSupported},
      {"16-bit integers", kAudioUnitScope_Output, 0, integer, kAudioUnitErr_FormatNotSupported},
      {"big-endian", kAudioUnitScope_Output, 0, bigEndian, kAudioUnitErr_FormatNotSupported},
      {"no channels", kAudioUnitScope_Output, 0, StreamFormat::canonical(48000.0, 0),
       kAudioUnitErr_FormatNotSupported},
      {"more channels than buffers", kAudioUnitScope_Output, 0,
       StreamFormat::canonical(48000.0, StreamFormat::kMaxChannels + 1),
       kAudioUnitErr_FormatNotSupported},
      {"rate 0", kAudioUnitScope_Output, 0, StreamFormat::canonical(0.0, 2),
       kAudioUnitErr_FormatNotSupported},
      {"rate NaN", kAudioUnitScope_Output, 0, StreamFormat::canonical(NAN, 2),
       kAudioUnitErr_FormatNotSupported},
      {"a second output", kAudioUnitScope_Output, 1, StreamFormat::canonical(48000.0, 2),
       kAudioUnitErr_InvalidElement},
      {"an input the instrument lacks", kAudioUnitScope_Input, 0,
       StreamFormat::canonical(48000.0, 2), kAudioUnitErr_InvalidElement},
      {"the global scope", kAudioUnitScope_Global, 0, StreamFormat::canonical(48000.0, 2),
       kAudioUnitErr_InvalidScope},
      {"an unknown scope", 7, 0, StreamFormat::canonical(48000.0, 2), kAudioUnitErr_InvalidScope},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host.set(kAudioUnitProperty_StreamFormat, c.scope, c.element, c.format), c.expected)
        << c.what;
  }
  StreamFormat format;
  ASSERT_EQ(host.get(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, format), noErr);
  EXPECT_EQ(format, StreamFormat::canonical(48000.0, 2));
  // One change from the whole table: the refused formats never got as far as being counted in
  // ChangeStreamFormat().
  EXPECT_EQ(calls().changeStreamFormat, 1);
  EXPECT_EQ(calls().lastRate, 48000.0);

  // The same format again changes nothing.
  ASSERT_EQ(host.setFormat(kAudioUnitScope_Output, 0, 48000.0, 2), noErr);
  EXPECT_EQ(calls().changeStreamFormat, 1);
}

TEST_F(InstrumentHosting, FormatAndMaximumFramesAreFixedWhileInitialized) {
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  // Starts as true, so the false expected below must have been written by the call. The size
  // pointer is null, as a caller may want just one of the two answers.
  bool writable = true;
  ASSERT_EQ(AudioUnitGetPropertyInfo(host.unit, kAudioUnitProperty_StreamFormat,
                                     kAudioUnitScope_Output, 0, nullptr, &writable),
            noErr);
  EXPECT_FALSE(writable);
  // The two refusals differ: the format reports that it is not writable now, the maximum frames
  // that the unit is initialized.
  EXPECT_EQ(host.setFormat(kAudioUnitScope_Output, 0, 96000.0, 2),
            kAudioUnitErr_PropertyNotWritable);
  EXPECT_EQ(host.setMaxFrames(512), kAudioUnitErr_Initialized);

  ASSERT_EQ(AudioUnitUninitialize(host.unit), noErr);
  EXPECT_EQ(host.setFormat(kAudioUnitScope_Output, 0, 96000.0, 2), noErr);
  EXPECT_EQ(host.setMaxFrames(512), noErr);
  // The accepted range runs from 1 to kMaxFramesPerSliceLimit. Both refused values lie one step
  // outside it.
  EXPECT_EQ(host.setMaxFrames(0), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(host.setMaxFrames(AUBase::kMaxFramesPerSliceLimit + 1),
            kAudioUnitErr_InvalidPropertyValue);
  ASSERT_EQ(AudioUnitInitialize(host.unit), noErr);
  EXPECT_EQ(calls().lastRate, 96000.0);
  // Still 512: neither refused value has replaced the last good one.
  EXPECT_EQ(calls().lastMaxFrames, 512u);
}

TEST_F(InstrumentHosting, InitializeRefusesAnOutputOutsideItsChannelConfiguration) {
  // Mono is a valid format by itself, so setting it succeeds. The unit declares 0 in and 2 out,
  // and that is compared with the formats at initialization.
  ASSERT_EQ(host.setFormat(kAudioUnitScope_Output, 0, 44100.0, 1), noErr);
  EXPECT_EQ(AudioUnitInitialize(host.unit), kAudioUnitErr_FormatNotSupported);
  HostBuffers out(1, 64);
  EXPECT_EQ(render(host, out.list, 64), kAudioUnitErr_Uninitialized);
  // A failed initialization leaves the unit uninitialized, so the format is still writable and the
  // host can correct it and try again.
  ASSERT_EQ(host.setFormat(kAudioUnitScope_Output, 0, 44100.0, 2), noErr);
  EXPECT_EQ(AudioUnitInitialize(host.unit), noErr);
}
