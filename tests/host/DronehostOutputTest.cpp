// dronehost's outputs end to end: special targets, interrupted renders, renders too short to hold
// a frame, and inputs that are not regular files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "host/HostFailure.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
using namespace dronehost_run;
namespace fs = std::filesystem;

namespace {

bool hasTemporaryFile(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(".")) return true;
  return false;
}

SF_INFO infoOf(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
  if (f) sf_close(f);
  return info;
}

}  // namespace

// A render stopped by a signal removes its temporary file, keeps the earlier output, says one
// line and exits as the signal asks.
TEST(DronehostOutput, AnInterruptedRenderLeavesTheOldOutput) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    fixtures::TempDir folder, logs;
    { std::ofstream(folder.file("out.wav")) << "the earlier render"; }
    const pid_t pid = startIn(folder.path, DRONEHOST_PATH, {"render", "-d", "3600", "-o", "out.wav"},
                              logs.file("err"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!hasTemporaryFile(folder.path) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(hasTemporaryFile(folder.path)) << "the render never started";
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    const std::string err = slurp(logs.path / "err");
    EXPECT_EQ(err.rfind("dronehost: interrupted by SIG", 0), 0u) << err;
    EXPECT_NE(err.find("out.wav left as it was"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_FALSE(hasTemporaryFile(folder.path));
    EXPECT_EQ(slurp(folder.path / "out.wav"), "the earlier render");
  }
}

TEST(DronehostOutput, ARenderToAFifoStreamsAWaveFile) {
  fixtures::TempDir folder;
  const fs::path fifo = folder.path / "pipe.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto reader = std::async(std::launch::async, [&fifo] { return slurp(fifo); });
  const ProgramRun r =
      runIn(folder.path, {"render", "-q", "-d", "0.5", "--format", "s16", "-o", "pipe.wav"});
  EXPECT_EQ(r.exitCode, kExitSuccess) << r.err;
  const std::string bytes = reader.get();
  EXPECT_TRUE(fs::is_fifo(fifo));
  { std::ofstream(folder.file("copy.wav"), std::ios::binary) << bytes; }
  const SF_INFO info = infoOf(folder.file("copy.wav"));
  EXPECT_EQ(info.frames, 24000);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

TEST(DronehostOutput, ARenderTooShortForAFrameIsRefused) {
  fixtures::TempDir folder;
  const ProgramRun r = runIn(folder.path, {"render", "-d", "0.00001", "-o", "out.wav"});
  EXPECT_EQ(r.exitCode, kExitUsage);
  EXPECT_EQ(r.err, "dronehost: -d/--duration 1e-05: shorter than one frame at 48000 Hz\n");
  EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST(DronehostOutput, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
  fixtures::TempDir folder;
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
  const std::vector<std::vector<std::string>> cases = {
      {"render", "--state", "fifo", "-o", "out.wav"},
      {"render", "-c", "shruti-effect", "-i", "fifo", "-o", "out.wav"},
      {"state", "--state", "fifo", "-o", "s.aupreset"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[2]);
    const ProgramRun r = runIn(folder.path, args);  // a FIFO opened for reading would hang
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_NE(r.err.find("fifo: not a regular file (a FIFO)"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// The same targets through the command line: a state over a symbolic link, a render onto a
// read-only file.
TEST(DronehostOutput, StatesFollowLinksAndReadOnlyOutputsAreRefused) {
  fixtures::TempDir folder;
  fs::create_directory(folder.path / "presets");
  fs::create_symlink("presets/mine.aupreset", folder.path / "current.aupreset");
  EXPECT_EQ(runIn(folder.path, {"state", "-o", "current.aupreset"}).exitCode, kExitSuccess);
  EXPECT_TRUE(fs::is_symlink(folder.path / "current.aupreset"));
  EXPECT_NE(slurp(folder.path / "presets" / "mine.aupreset").find("<plist"), std::string::npos);

  { std::ofstream(folder.file("kept.wav")) << "kept"; }
  chmod(folder.file("kept.wav").c_str(), 0444);
  const ProgramRun r = runIn(folder.path, {"render", "-d", "1", "-o", "kept.wav"});
  EXPECT_EQ(r.exitCode, kExitFailed);
  EXPECT_EQ(r.err, "dronehost: kept.wav: cannot be written: read-only (left as it is)\n");
  EXPECT_EQ(slurp(folder.path / "kept.wav"), "kept");
}
