// The dronehost program as a user runs it: exit codes, one-line messages, no stray files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostFailure.h"
#include "TempDir.h"

using namespace dronehost;
namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs dronehost with `args` (single-quoted for the shell) in `folder`.
ProgramRun runIn(const fs::path& folder, const std::vector<std::string>& args) {
  fixtures::TempDir logs;
  std::string command = "cd '" + folder.string() + "' && '" DRONEHOST_PATH "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " >'" + logs.file("out") + "' 2>'" + logs.file("err") + "' </dev/null";
  const int status = std::system(command.c_str());
  ProgramRun r;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = slurp(logs.path / "out");
  r.err = slurp(logs.path / "err");
  return r;
}

}  // namespace

TEST(Dronehost, ExitCodesAndOneLineMessages) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;  // in the one line on stderr
  };
  const Case cases[] = {
      {{}, kExitUsage, "a command is needed"},
      {{"render", "-r", "fast"}, kExitUsage, "-r/--rate 'fast'"},
      {{"render", "-c", "tampura-effect", "-o", "out.wav"}, kExitUsage, "needs an input"},
      {{"render"}, kExitFailed, "render is not available yet"},
      {{"render", "-o", "out.wav", "--format", "s16", "-q"}, kExitFailed, "not available yet"},
      {{"render", "-o", "missing/out.wav"}, kExitFailed, "missing/out.wav"},
      {{"list"}, kExitFailed, "list is not available yet"},
      {{"state", "-o", "s.aupreset"}, kExitFailed, "state is not available yet"},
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
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(folder.path)) << "a failed run left a file behind";
  }
}

TEST(Dronehost, HelpIsPrintedOnStdout) {
  fixtures::TempDir folder;
  const ProgramRun r = runIn(folder.path, {"render", "--help"});
  EXPECT_EQ(r.exitCode, kExitSuccess);
  EXPECT_NE(r.out.find("--format"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}
