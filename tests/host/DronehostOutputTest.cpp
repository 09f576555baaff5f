// SPDX-License-Identifier: ISC
// dronehost's outputs end to end: special targets, interrupted renders, renders too short to hold
// a frame, and inputs that are not regular files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "tests/support/SmallDisk.h"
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

// A render started in `folder` into `output`, once its temporary file is there.
pid_t startRender(const fs::path& folder, const std::string& output, const std::string& log) {
  const pid_t pid =
      startIn(folder, DRONEHOST_PATH, {"render", "-d", "3600", "-o", output}, log);
  const fs::path in = (folder / output).parent_path();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!hasTemporaryFile(in) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(hasTemporaryFile(in)) << "the render never started";
  return pid;
}

}  // namespace

// A render stopped by any signal that asks it to stop removes its temporary file, keeps the
// earlier output, says one line and exits as the signal asks; so it does when its folder was
// renamed meanwhile (the output is then the one in the folder's new place).
TEST(DronehostOutput, AnInterruptedRenderLeavesTheOldOutput) {
  struct Case {
    int signal;
    const char* name;
    bool renameFolder;
  };
  const Case cases[] = {
      {SIGINT, "SIGINT", false},   {SIGTERM, "SIGTERM", false}, {SIGHUP, "SIGHUP", false},
      {SIGQUIT, "SIGQUIT", false}, {SIGUSR1, "SIGUSR1", false}, {SIGALRM, "SIGALRM", false},
      {SIGTERM, "SIGTERM", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(c.renameFolder ? ", folder renamed" : ""));
    fixtures::TempDir folder, logs;
    fs::create_directory(folder.path / "takes");
    { std::ofstream(folder.path / "takes" / "out.wav") << "the earlier render"; }
    const pid_t pid = startRender(folder.path, "takes/out.wav", logs.file("err"));
    const fs::path now = folder.path / (c.renameFolder ? "moved" : "takes");
    if (c.renameFolder) fs::rename(folder.path / "takes", now);
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    const std::string err = slurp(logs.path / "err");
    EXPECT_EQ(err, "dronehost: interrupted by " + std::string(c.name) +
                       "; takes/out.wav left as it was\n");
    EXPECT_FALSE(hasTemporaryFile(now));
    EXPECT_EQ(slurp(now / "out.wav"), "the earlier render");
  }
}

// A signal that ends the process at once (not a request to stop) still takes the temporary file
// with it, and the process ends by that signal as before.
TEST(DronehostOutput, ARenderKilledByASignalRemovesItsTemporaryFile) {
  fixtures::TempDir folder, logs;
  { std::ofstream(folder.file("out.wav")) << "the earlier render"; }
  const pid_t pid = startRender(folder.path, "out.wav", logs.file("err"));
  kill(pid, SIGPIPE);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  EXPECT_FALSE(hasTemporaryFile(folder.path));
  EXPECT_EQ(slurp(folder.path / "out.wav"), "the earlier render");
}

// A reader that takes nothing does not hold an interrupted render: written to standard output
// (WAVE by our own writes) or to a FIFO (FLAC by libsndfile's), it ends within moments.
TEST(DronehostOutput, AnInterruptEndsARenderBlockedOnItsReader) {
  struct Case {
    const char* output;
    const char* says;
  };
  const Case cases[] = {
      {"-", "dronehost: interrupted by SIGINT; the output stops short\n"},
      {"pipe.flac", "dronehost: interrupted by SIGINT; pipe.flac left as it was\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    fixtures::TempDir folder, logs;
    const fs::path fifo = folder.path / "pipe.flac";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const bool toStandardOutput = std::string(c.output) == "-";
    const pid_t pid =
        startIn(folder.path, DRONEHOST_PATH, {"render", "-d", "600", "-o", c.output},
                toStandardOutput ? fifo.string() : logs.file("out"), logs.file("err"));
    // Until the pipe holds all it takes (what a page holds of each write, about 64 KiB) and
    // the render waits on it.
    int held = 0, before = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((held < 32768 || held != before) && std::chrono::steady_clock::now() < deadline) {
      before = held;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (ioctl(reader, FIONREAD, &held) != 0) held = 0;
    }
    ASSERT_GE(held, 32768) << "the render never filled the pipe";
    kill(pid, SIGINT);
    const std::optional<int> ended = endsWithin(pid, 20);
    int status = ended.value_or(0);
    close(reader);  // a render still waiting gets SIGPIPE now
    if (!ended) {
      ADD_FAILURE() << "the render still waits on its reader";
      waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(slurp(logs.path / "err"), c.says);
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

// A hard-linked output on a disk with room for the render but not for a second copy of it: both
// names keep the earlier contents, and the one line says why.
TEST(DronehostOutput, AFullDiskLeavesEveryNameOfTheOutputAsItWas) {
  fixtures::TempDir folder;
  const fixtures::SmallDisk disk(folder.path / "disk", 1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string before(10 << 10, 'o');
  { std::ofstream(disk.path / "old.wav") << before; }
  fs::create_hard_link(disk.path / "old.wav", disk.path / "copy.wav");
  disk.leaveFree(500 << 10);  // a second of float stereo takes 384 KB
  const ProgramRun r = runIn(folder.path, {"render", "-q", "-d", "1", "-o", "disk/old.wav"});
  EXPECT_EQ(r.exitCode, kExitFailed);
  EXPECT_EQ(r.err,
            "dronehost: disk/old.wav: cannot be written: No space left on device for the new "
            "contents (left as it was)\n");
  EXPECT_TRUE(slurp(disk.path / "old.wav") == before);
  EXPECT_TRUE(slurp(disk.path / "copy.wav") == before);
  EXPECT_FALSE(hasTemporaryFile(disk.path));
}

// What a container cannot hold is refused before anything is written, naming what would hold it.
TEST(DronehostOutput, ARenderLongerThanAnAiffHoldsIsRefused) {
  fixtures::TempDir folder;
  const ProgramRun r = runIn(folder.path, {"render", "-q", "-d", "11300", "-o", "long.aiff"});
  EXPECT_EQ(r.exitCode, kExitFailed);
  EXPECT_EQ(r.err,
            "dronehost: long.aiff: cannot be written: longer than an AIFF file can hold; a .wav "
            "(written as RF64 past 4 GiB) or .flac output holds it\n");
  EXPECT_TRUE(fs::is_empty(folder.path));
}
