// SPDX-License-Identifier: ISC
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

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

// Sets an environment variable for one scope (the programs a test runs inherit it).
class ScopedVariable {
public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

// Whether `program` is an executable in a folder of PATH.
// Where `program` is found on PATH; empty when it is not.
inline std::string pathOf(const char* program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = folder + "/" + program;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

inline bool onPath(const char* program) { return !pathOf(program).empty(); }

// In a child about to run a program: every signal at its default and none blocked, as in a
// terminal, whatever the test runner ignores (a runner started in the background ignores
// SIGINT and SIGQUIT, one under nohup SIGHUP).
inline void defaultSignals() {
  for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// `program` started with `args` in `folder`, its stdout into `outPath` (stderr too unless
// `errPath` is given), not waited for: returns its process id.
inline pid_t startIn(const std::filesystem::path& folder, const std::string& program,
                     const std::vector<std::string>& args, const std::string& outPath,
                     const std::string& errPath = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    defaultSignals();
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err =
        errPath.empty() ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
      _exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// The wait status of `pid` once it ends, within `seconds`; nothing while it still runs then.
inline std::optional<int> endsWithin(pid_t pid, double seconds) {
  for (int waited = 0; waited < seconds * 50; ++waited) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(20000);
  }
  return std::nullopt;
}

// Whether the file at `path` holds `text` within `seconds`.
inline bool showsWithin(const std::filesystem::path& path, const std::string& text,
                        double seconds) {
  for (int waited = 0; waited < seconds * 50; ++waited) {
    if (slurp(path).find(text) != std::string::npos) return true;
    usleep(20000);
  }
  return false;
}

}  // namespace dronehost_run
