#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

// dronehost run as a user runs it, from a shell in a folder of the test's own.
namespace dronehost_run {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs dronehost with `args` (single-quoted for the shell) in `folder`.
inline ProgramRun runIn(const std::filesystem::path& folder,
                        const std::vector<std::string>& args) {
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

}  // namespace dronehost_run
