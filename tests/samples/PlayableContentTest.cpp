// SPDX-License-Identifier: ISC
// A sound file that holds nothing playable (no frames, an impossible rate or channel count) is
// refused with its reason, whichever decoder reads it; a file of the built-in readers' own kind
// that contradicts itself stays refused with their reason instead of going to the other decoder.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "samples/AudioData.h"
#include "samples/AudioResource.h"
#include "tests/support/SndfileFixtures.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using fixtures::ByteWriter;
using fixtures::iffChunk;
using fixtures::riffChunk;

struct Refusal {
  const char* name;
  ByteWriter bytes;
  SoundFileStatus status;
  const char* reason;
};

void expectRefused(const Refusal& c) {
  SCOPED_TRACE(c.name);
  fixtures::TempDir dir;
  const std::string path = dir.file(c.name);
  ASSERT_TRUE(c.bytes.save(path));
  const AudioResource resource(path);
  EXPECT_FALSE(resource.ok);
  EXPECT_EQ(resource.data, nullptr);
  EXPECT_EQ(resource.result.status, c.status);
  EXPECT_EQ(resource.result.reason, c.reason);
}

ByteWriter wave(int channels, uint32_t rate, const std::vector<uint8_t>& data) {
  return fixtures::waveFile(
      {riffChunk("fmt ", fixtures::waveFmtBody(channels, 16, rate)), riffChunk("data", data)});
}

ByteWriter aiff(uint32_t frames, const std::vector<uint8_t>& rate,
                const std::vector<uint8_t>& samples) {
  ByteWriter comm;
  comm.u16be(1).u32be(frames).u16be(16).append(rate);
  return fixtures::aiffFile(
      {iffChunk("COMM", comm.bytes), iffChunk("SSND", fixtures::ssndBody(samples))});
}

std::vector<uint8_t> extended(uint16_t signAndExponent, uint32_t hi) {
  ByteWriter w;
  w.u16be(signAndExponent).u32be(hi).u32be(0);
  return w.bytes;
}

const std::vector<uint8_t> kFourSamples(8, 0x11);

}  // namespace

TEST(PlayableContent, FilesThatHoldNothingAreRefusedWithTheirReason) {
  // A WAVE header cut inside the data chunk's size.
  ByteWriter cut = wave(1, 44100, {});
  cut.bytes.resize(cut.bytes.size() - 2);
  ByteWriter manyChannels = wave(1, 44100, kFourSamples);
  manyChannels.bytes[22] = 0xFF;  // the channel count: 32767
  manyChannels.bytes[23] = 0x7F;
  const Refusal cases[] = {
      {"empty.wav", wave(1, 44100, {}), SoundFileStatus::Malformed, "no frames"},
      {"empty.aiff", aiff(0, fixtures::extendedRate(44100), {}), SoundFileStatus::Malformed,
       "no frames"},
      {"cut.wav", cut, SoundFileStatus::Malformed,
       "malformed WAVE file (a header or chunk is cut short)"},
      {"rate0.wav", wave(1, 0, kFourSamples), SoundFileStatus::Malformed, "sample rate 0 Hz"},
      {"rate2M.wav", wave(1, 2000000, kFourSamples), SoundFileStatus::Malformed,
       "sample rate 2000000 Hz; up to 1000000 Hz"},
      {"rate0.aif", aiff(4, fixtures::extendedRate(0), kFourSamples), SoundFileStatus::Malformed,
       "sample rate 0 Hz"},
      {"negative.aif", aiff(4, extended(0xC00E, 0xAC440000), kFourSamples),
       SoundFileStatus::Malformed, "sample rate -44100 Hz"},
      {"infinite.aif", aiff(4, extended(0x7FFF, 0), kFourSamples), SoundFileStatus::Malformed,
       "sample rate infinite"},
      {"huge.aif", aiff(4, extended(0x43FF, 0x80000000), kFourSamples),
       SoundFileStatus::Malformed, "sample rate infinite"},  // 2^1024: beyond a float
      {"many.wav", manyChannels, SoundFileStatus::Malformed, "32767 channels; up to 1024"},
  };
  for (const Refusal& c : cases) expectRefused(c);
}

TEST(PlayableContent, TheOtherDecoderRefusesEmptyFilesToo) {
  fixtures::TempDir dir;
  for (const char* name : {"empty-float.wav", "empty-32.aiff"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    const int format = std::string(name).ends_with(".wav") ? SF_FORMAT_WAV | SF_FORMAT_FLOAT
                                                           : SF_FORMAT_AIFF | SF_FORMAT_PCM_32;
    ASSERT_TRUE(fixtures::writeSound(path, format, 2, {}));
    const AudioResource resource(path);
    EXPECT_FALSE(resource.ok);
    EXPECT_EQ(resource.result.status, SoundFileStatus::Malformed);
    EXPECT_EQ(resource.result.reason, "no frames");
  }
}

TEST(PlayableContent, DigitalSilenceAtARealRateLoads) {
  fixtures::TempDir dir;
  const std::string path = dir.file("silence.wav");
  ASSERT_TRUE(wave(2, 1000000, std::vector<uint8_t>(400, 0)).save(path));
  const AudioResource resource(path);
  ASSERT_TRUE(resource.ok) << resource.result.reason;
  EXPECT_EQ(resource.data->frames, 100);
  EXPECT_EQ(resource.data->sampleRate, 1e6f);
  EXPECT_EQ(resource.data->left[99], 0.0f);
}

TEST(PlayableContent, MalformedAiffStaysRefusedWithTheReadersReason) {
  ByteWriter commBeyondData = aiff(5, fixtures::extendedRate(44100), kFourSamples);
  ByteWriter blockAligned = aiff(4, fixtures::extendedRate(44100), kFourSamples);
  // The SSND block size field: after FORM(12), COMM(8 + 18), the SSND header(8) and its offset.
  blockAligned.bytes[12 + 26 + 8 + 4 + 3] = 2;
  const Refusal cases[] = {
      {"beyond.aiff", commBeyondData, SoundFileStatus::Malformed,
       "malformed AIFF file (sound data shorter than COMM declares)"},
      {"block.aiff", blockAligned, SoundFileStatus::Malformed,
       "malformed AIFF file (SSND block size 2)"},
  };
  for (const Refusal& c : cases) expectRefused(c);
}

TEST(PlayableContent, FilesOfAnotherKindThanTheirNameStillLoad) {
  // A float AIFF named as a WAVE, and a float WAVE named as an AIFF: not of the reader's kind at
  // all, so the other decoder takes them by what they are.
  fixtures::TempDir dir;
  const struct {
    const char* name;
    int format;
  } cases[] = {{"aiff-inside.wav", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
               {"wave-inside.aif", SF_FORMAT_WAV | SF_FORMAT_FLOAT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(fixtures::writeSound(path, c.format, 1, fixtures::tone(300, 1)));
    const AudioResource resource(path);
    ASSERT_TRUE(resource.ok) << resource.result.reason;
    EXPECT_EQ(resource.data->frames, 300);
  }
}
