// SPDX-License-Identifier: ISC
// A sound-file request through the engine's slots: one decode per load, and the reason of a
// refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "samples/AudioResource.h"
#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

std::string tone(const fixtures::TempDir& dir, const std::string& name, int frames) {
  fixtures::Pcm pcm{1, 16, {}};
  for (int i = 0; i < frames; ++i) pcm.samples.push_back((i * 97) % 20000 - 10000);
  const std::string path = dir.file(name);
  EXPECT_TRUE(fixtures::waveFile(pcm).save(path));
  return path;
}

}  // namespace

TEST(SoundFileSlots, AUserFileIsDecodedOncePerLoad) {
  fixtures::TempDir dir;
  const std::string a = tone(dir, "a.wav", 4000);
  const std::string b = tone(dir, "b.wav", 4000);
  Kelvaro engine(66304);
  Miravel shruti(66304);

  const uint64_t before = AudioResource::decodeCount();
  EXPECT_TRUE(engine.requestFile(0, a).ok());
  EXPECT_EQ(AudioResource::decodeCount(), before + 1);
  // Shared by a second string and by all of them: no decode.
  EXPECT_TRUE(engine.requestFile(1, a).ok());
  EXPECT_TRUE(engine.selectFileForAll(a));
  EXPECT_EQ(AudioResource::decodeCount(), before + 1);
  // Another file, then back once the first was released: each a load of its own.
  for (int slot = 0; slot < 5; ++slot) EXPECT_TRUE(engine.requestFile(slot, b).ok());
  EXPECT_EQ(AudioResource::decodeCount(), before + 2);
  EXPECT_TRUE(engine.requestFile(0, a).ok());
  EXPECT_EQ(AudioResource::decodeCount(), before + 3);
  // The shruti box prepares its loop on the same single decode.
  EXPECT_TRUE(shruti.requestFile(2, b).ok());
  EXPECT_EQ(AudioResource::decodeCount(), before + 4);
}

TEST(SoundFileSlots, ARefusedRequestSaysWhy) {
  fixtures::TempDir dir;
  const std::string fifo = dir.file("fifo.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string shortFile = tone(dir, "short.wav", 100);
  Kelvaro tampura(66304);
  Miravel shruti(66304);
  struct Case {
    SoundFileResult result;
    SoundFileStatus status;
    const char* reason;
  } cases[] = {
      {tampura.requestFile(0, dir.file("missing.wav")), SoundFileStatus::NotFound, "not found"},
      {tampura.requestFile(0, fifo), SoundFileStatus::NotRegular, "not a regular file (a FIFO)"},
      {tampura.requestFile(0, ""), SoundFileStatus::NoName, "no sound file"},
      {tampura.requestFile(0, "::Pancham-20040724-Sa"), SoundFileStatus::NotFound,
       "no built-in sample of that name"},  // this engine was given no resource locator
      {tampura.requestFile(0, std::string(600, 'x') + ".wav"), SoundFileStatus::Unsupported,
       "a name of 512 characters or more"},
      {shruti.requestFile(0, shortFile), SoundFileStatus::Unusable,
       "too short to loop (fewer than 128 frames)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(c.result.status, c.status);
    EXPECT_EQ(c.result.reason, c.reason);
  }
  // A too-short file is attached all the same, as the engine has always done.
  EXPECT_EQ(shruti.getStringFileName(0), shortFile);
}
