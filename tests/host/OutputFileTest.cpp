// SPDX-License-Identifier: ISC
// Every file dronehost writes for the user goes through OutputFile: what each kind of existing
// target becomes, and what is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "host/HostFailure.h"
#include "host/InputFile.h"
#include "host/InterruptSignal.h"
#include "host/OutputFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct stat statOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

// Only the names given, no temporary file beside them.
void expectOnly(const fs::path& folder, std::vector<std::string> names) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path().filename());
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
}

}  // namespace

TEST(OutputFile, ARegularFileIsReplacedWholeKeepingItsModeAndANewOneTakesTheUmask) {
  fixtures::TempDir dir;
  const fs::path old = dir.path / "old.aupreset";
  put(old, "before");
  chmod(old.c_str(), 0604);
  const ino_t oldInode = statOf(old).st_ino;
  const mode_t mask = umask(027);
  {
    OutputFile file(old.string());
    file.write("after");
    EXPECT_EQ(contents(old), "before");  // nothing shows until the commit
    file.commit();
  }
  writeOutputFile((dir.path / "new.aupreset").string(), "fresh");
  umask(mask);
  EXPECT_EQ(contents(old), "after");
  EXPECT_NE(statOf(old).st_ino, oldInode);  // renamed over, never half-written in place
  EXPECT_EQ(statOf(old).st_mode & 0777, 0604u);
  EXPECT_EQ(statOf(dir.path / "new.aupreset").st_mode & 0777, 0640u);
  expectOnly(dir.path, {"old.aupreset", "new.aupreset"});
}

TEST(OutputFile, ASymbolicLinkIsFollowedAndStays) {
  fixtures::TempDir dir;
  fs::create_directory(dir.path / "real");
  put(dir.path / "real" / "take.wav", "before");
  fs::create_symlink("real/take.wav", dir.path / "link.wav");
  fs::create_symlink("real/absent.wav", dir.path / "dangling.wav");
  fs::create_symlink("chain.wav", dir.path / "chain2.wav");
  fs::create_symlink("link.wav", dir.path / "chain.wav");
  writeOutputFile((dir.path / "link.wav").string(), "one");
  EXPECT_EQ(contents(dir.path / "real" / "take.wav"), "one");
  writeOutputFile((dir.path / "chain2.wav").string(), "two");
  EXPECT_EQ(contents(dir.path / "real" / "take.wav"), "two");
  writeOutputFile((dir.path / "dangling.wav").string(), "new");
  EXPECT_EQ(contents(dir.path / "real" / "absent.wav"), "new");
  for (const char* link : {"link.wav", "dangling.wav", "chain.wav", "chain2.wav"})
    EXPECT_TRUE(fs::is_symlink(dir.path / link)) << link;
  expectOnly(dir.path / "real", {"take.wav", "absent.wav"});

  fs::create_symlink("loop.wav", dir.path / "loop.wav");
  EXPECT_THROW(writeOutputFile((dir.path / "loop.wav").string(), "x"), HostFailure);
}

TEST(OutputFile, AHardLinkedFileIsWrittenInPlaceSoEveryNameSeesIt) {
  fixtures::TempDir dir;
  put(dir.path / "a.wav", "before");
  fs::create_hard_link(dir.path / "a.wav", dir.path / "b.wav");
  const ino_t inode = statOf(dir.path / "a.wav").st_ino;
  {
    OutputFile file((dir.path / "a.wav").string());
    file.write("after, and longer");
    EXPECT_EQ(contents(dir.path / "b.wav"), "before");
  }  // not committed: both names keep the old contents
  EXPECT_EQ(contents(dir.path / "b.wav"), "before");
  writeOutputFile((dir.path / "a.wav").string(), "after, and longer");
  EXPECT_EQ(contents(dir.path / "b.wav"), "after, and longer");
  EXPECT_EQ(statOf(dir.path / "a.wav").st_ino, inode);
  EXPECT_EQ(statOf(dir.path / "a.wav").st_nlink, 2u);
  expectOnly(dir.path, {"a.wav", "b.wav"});
}

// New contents that do not fit leave every name as it was: a single name is never replaced by the
// partial temporary file, and a hard-linked file is not overwritten before the space for all of
// it is reserved. Contents that fit replace longer ones without a tail of the old.
TEST(OutputFile, OnAFullDiskEveryNameKeepsItsContents) {
  fixtures::TempDir dir;
  const fixtures::SmallDisk disk(dir.path / "disk", 1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string before(100 << 10, 'o');
  struct Case {
    const char* what;
    bool linked;
    size_t newBytes;
    bool fits;
  };
  const Case cases[] = {
      {"one name, too big to write", false, 1000 << 10, false},
      {"hard-linked, written but too big to copy in", true, 600 << 10, false},
      {"hard-linked, shorter than before", true, 50 << 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path a = disk.path / "a.wav", b = disk.path / "b.wav";
    put(a, before);
    if (c.linked) fs::create_hard_link(a, b);
    const std::string after(c.newBytes, 'n');
    try {
      writeOutputFile(a.string(), after);
      EXPECT_TRUE(c.fits) << "written";
    } catch (const HostFailure& e) {
      EXPECT_FALSE(c.fits) << e.what();
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(a.string() + ": cannot be written: No space left on device", 0), 0u)
          << message;
    }
    const std::string& expected = c.fits ? after : before;
    EXPECT_TRUE(contents(a) == expected);  // not printed: 100 KiB
    if (c.linked) {
      EXPECT_TRUE(contents(b) == expected);
    }
    expectOnly(disk.path, c.linked ? std::vector<std::string>{"a.wav", "b.wav"}
                                   : std::vector<std::string>{"a.wav"});
    fs::remove(a);
    fs::remove(b);
  }
}

// The temporary file is reached through its folder, wherever the folder goes meanwhile.
TEST(OutputFile, AFolderRenamedWhileWritingStrandsNothing) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "abandoned");
    fixtures::TempDir dir;
    fs::create_directory(dir.path / "takes");
    {
      OutputFile file((dir.path / "takes" / "a.wav").string());
      file.write("new");
      fs::rename(dir.path / "takes", dir.path / "moved");
      if (commit) file.commit();
    }
    expectOnly(dir.path / "moved", commit ? std::vector<std::string>{"a.wav"}
                                          : std::vector<std::string>{});
    if (commit) {
      EXPECT_EQ(contents(dir.path / "moved" / "a.wav"), "new");
    }
  }
}

// A FIFO is waited on only until a stop is asked: a save at the end of an interrupted edit gives
// up at once, whether nobody opened the FIFO or its reader takes nothing, instead of waiting for
// a second Ctrl-C.
TEST(OutputFile, AFifoIsGivenUpOnceAStopIsAsked) {
  for (const bool readerOpen : {false, true}) {
    SCOPED_TRACE(readerOpen ? "a reader that takes nothing" : "no reader");
    fixtures::TempDir dir;
    const fs::path fifo = dir.path / "state.aupreset";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = readerOpen ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const InterruptSignal interrupt;
    raise(SIGINT);
    ASSERT_TRUE(interrupt.requested());
    auto save = std::async(std::launch::async, [&fifo]() -> std::string {
      try {
        writeOutputFile(fifo.string(), std::string(1 << 20, 's'));  // more than a pipe holds
        return "written";
      } catch (const HostFailure& e) {
        return e.what();
      }
    });
    std::future<std::string> drain;  // what lets a save still waiting end
    if (save.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "still waiting on the reader";
      drain = std::async(std::launch::async, [&fifo] { return contents(fifo); });
    }
    EXPECT_EQ(save.get(), fifo.string() + ": cannot be written: interrupted" +
                              (readerOpen ? "" : " while waiting for a reader"));
    if (reader >= 0) close(reader);
  }
}

TEST(OutputFile, AFifoIsWrittenDirectly) {
  fixtures::TempDir dir;
  const fs::path fifo = dir.path / "pipe.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto reader = std::async(std::launch::async, [&fifo] { return contents(fifo); });
  writeOutputFile(fifo.string(), "through the pipe");
  EXPECT_EQ(reader.get(), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  expectOnly(dir.path, {"pipe.wav"});
}

// A device the test makes itself: the null device's numbers, in a private folder. Only root may.
TEST(OutputFile, ADeviceStaysADevice) {
  fixtures::TempDir dir;
  const fs::path device = dir.path / "null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  const std::string many(1 << 20, 'x');
  writeOutputFile(device.string(), many);
  EXPECT_TRUE(fs::is_character_file(device));
  expectOnly(dir.path, {"null"});
}

TEST(OutputFile, WhatCannotBeWrittenIsRefusedNamingItAndLeftAsItWas) {
  fixtures::TempDir dir;
  put(dir.path / "locked.aupreset", "keep me");
  chmod((dir.path / "locked.aupreset").c_str(), 0444);
  fs::create_directory(dir.path / "folder.wav");
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {(dir.path / "locked.aupreset").string(), "read-only"},
      {(dir.path / "folder.wav").string(), "is a folder"},
      {(dir.path / "missing" / "x.wav").string(), "No such file"},
      {"", "empty file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      writeOutputFile(c.path, "new");
      ADD_FAILURE() << "written";
    } catch (const HostFailure& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.path + ": cannot be written: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
  EXPECT_EQ(contents(dir.path / "locked.aupreset"), "keep me");
  expectOnly(dir.path, {"locked.aupreset", "folder.wav"});
}

// Inputs that are not regular files are refused at once, never waited on.
TEST(InputFile, OnlyARegularFileIsRead) {
  fixtures::TempDir dir;
  put(dir.path / "state.aupreset", "<plist/>");
  ASSERT_EQ(mkfifo((dir.path / "fifo.aupreset").c_str(), 0600), 0);
  fs::create_directory(dir.path / "folder.aupreset");
  EXPECT_EQ(readRegularFile((dir.path / "state.aupreset").string(), 100), "<plist/>");
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"fifo.aupreset", "not a regular file (a FIFO)"},
      {"folder.aupreset", "not a regular file (a folder)"},
      {"absent.aupreset", "not found"},
      {"state.aupreset", "larger than 4 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path / c.name).string();
    try {
      readRegularFile(path, 4);
      ADD_FAILURE() << "read";
    } catch (const HostFailure& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + c.why);
    }
  }
}
