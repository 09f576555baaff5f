// SPDX-License-Identifier: ISC
// dronehost reads back as a string's sound file what it writes itself: a FLAC rendered into a
// FIFO, whose stream length stays unknown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "host/HostFailure.h"
#include "tests/host/DronehostRun.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
using namespace dronehost_run;
namespace fs = std::filesystem;

TEST(DronehostSoundFile, AFlacRenderedIntoAFifoLoadsAsAStringsFile) {
  fixtures::TempDir folder;
  const fs::path fifo = folder.path / "pipe.flac";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto reader = std::async(std::launch::async, [&fifo] { return slurp(fifo); });
  const ProgramRun written = runIn(folder.path, {"render", "-q", "-d", "1", "-o", "pipe.flac"});
  ASSERT_EQ(written.exitCode, kExitSuccess) << written.err;
  { std::ofstream(folder.file("piped.flac"), std::ios::binary) << reader.get(); }

  const ProgramRun read = runIn(
      folder.path, {"render", "-q", "-d", "0.5", "--file", "all=piped.flac", "-o", "out.wav"});
  EXPECT_EQ(read.exitCode, kExitSuccess) << read.err;
  EXPECT_EQ(read.err, "");
  EXPECT_TRUE(fs::exists(folder.path / "out.wav"));
}
