// SPDX-License-Identifier: ISC
// The dronehost program as a user runs it: exit codes, one-line messages, no stray files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "host/HostFailure.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
using namespace dronehost_run;
namespace fs = std::filesystem;


// Runs failing command lines through runIn, each in a fresh folder, so names like "missing" and
// "nowhere" cannot exist there and "." is an empty folder. runIn keeps its captured output in a
// separate temporary folder, which lets the emptiness check see just what dronehost left.
TEST(Dronehost, ExitCodesAndOneLineMessages) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;  // in the one line on stderr
  };
  const Case cases[] = {
      {{"render", "-r", "fast"}, kExitUsage, "-r/--rate 'fast'"},
      {{"render", "-c", "tampura-effect", "-o", "out.wav"}, kExitUsage, "needs an input"},
      {{"render", "-o", "missing/out.wav"}, kExitFailed, "missing/out.wav"},
      {{"list", "--bundle", "nowhere"}, kExitFailed, "nowhere: no plug-in bundle there"},
      {{"state", "-o", "s.aupreset", "--bundle", "."}, kExitFailed, "no component catalogue"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    fixtures::TempDir folder;
    const ProgramRun r = runIn(folder.path, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("dronehost: ", 0), 0u) << r.err;
    // With empty stderr both sides equal npos, since size() - 1 wraps around, so it is the prefix
    // check above that rejects silence.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(folder.path)) << "a failed run left a file behind";
  }
}

TEST(Dronehost, AloneItPrintsTheShortUsageOnce) {
  fixtures::TempDir folder;
  const ProgramRun r = runIn(folder.path, {});
  EXPECT_EQ(r.exitCode, kExitUsage);
  EXPECT_EQ(r.out, "");
  // Without a position argument rfind finds the last match, so 0 rules out a second copy further
  // down.
  EXPECT_EQ(r.err.rfind("Usage: dronehost COMMAND"), 0u) << r.err;  // once, at the start
  // The newline and two spaces tie the match to an indented line of the listing, not a mention of
  // render in running text.
  EXPECT_NE(r.err.find("\n  render "), std::string::npos) << r.err;
}

TEST(Dronehost, HelpIsPrintedOnStdout) {
  fixtures::TempDir folder;
  const ProgramRun r = runIn(folder.path, {"render", "--help"});
  EXPECT_EQ(r.exitCode, kExitSuccess);
  EXPECT_NE(r.out.find("--format"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}
