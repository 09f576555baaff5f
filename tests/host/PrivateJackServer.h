// SPDX-License-Identifier: ISC
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "tests/support/TempDir.h"

namespace dronehost_run {

// A JACK server of the test's own, on the dummy driver. The machine's JACK registry holds eight
// servers, and one that died keeps its entry until a server of the same name starts: so the
// tests' servers run one at a time (each holds a lock on the jackd program, which every test
// of the tree that starts one takes, tests/lv2/host-test.sh too) under one name, which takes
// back whatever the last one left.
class PrivateJackServer {
public:
  explicit PrivateJackServer(int rate) : name_(kName), home_(), logs_() {
    const std::string jackd = pathOf("jackd");
    if (jackd.empty() || !onPath("jack_wait")) return;
    lock_ = open(jackd.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock_ >= 0) {
      while (flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    start(rate);
  }
  ~PrivateJackServer() {
    end(SIGTERM);
    if (died_) {
      // A server that died left its shared memory (a hundred megabytes) and its sockets: a
      // server started after it frees what dead ones left, and its own shutdown the rest.
      start(rate_);
      end(SIGTERM);
    }
    removeLeftovers();
    if (lock_ >= 0) close(lock_);
  }
  PrivateJackServer(const PrivateJackServer&) = delete;
  PrivateJackServer& operator=(const PrivateJackServer&) = delete;

  bool running() const { return running_; }
  const std::string& name() const { return name_; }

  // Ends the server with `signal`, as a user or a crash would, and waits for it to go.
  void stop(int signal) {
    died_ = died_ || (pid_ > 0 && signal != SIGTERM);
    end(signal);
  }

  static constexpr const char* kName = "drones-test";

private:
  void start(int rate) {
    rate_ = rate;
    // Whatever the server keeps of its own goes into a home of the test's.
    const ScopedVariable home("HOME", home_.path.c_str());
    const ScopedVariable noReservation("JACK_NO_AUDIO_RESERVATION", "1");
    // A machine runs only a few JACK servers at once, and other tests may hold theirs: a
    // refused start is tried again for a while.
    for (int attempt = 0; attempt < 20 && !running_; ++attempt) {
      if (attempt > 0) sleep(1);
      // A client timeout of ten seconds: on a machine busy with other tests, a client that
      // answers late is not dropped (dronehost would then play on ALSA instead).
      pid_ = startIn(home_.path, "jackd",
                     {"--no-realtime", "-t", "10000", "-n", name_, "-d", "dummy", "-r", std::to_string(rate),
                      "-p", "256"},
                     logs_.file("jackd.log"));
      const std::string wait = "jack_wait -s '" + name_ + "' -w -t 3 >'" +
                               logs_.file("wait") + "' 2>&1";
      running_ = std::system(wait.c_str()) == 0;
      if (!running_) {
        end(SIGTERM);
        forgetDeadServers();
      }
    }
  }

  // A registry full of servers that died under other names (this tree's older tests named
  // theirs apart) is of no server at all while no jackd runs: it goes, and the next start makes
  // a new one.
  void forgetDeadServers() const {
    if (slurp(logs_.file("jackd.log")).find("Too many servers") == std::string::npos) return;
    if (anyJackdRuns()) return;
    std::error_code error;
    std::filesystem::remove("/dev/shm/jack-shm-registry", error);
  }

  // Whether a jackd process runs on the machine (one that ended but was not waited for yet does
  // not count).
  static bool anyJackdRuns() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      // /proc/PID/stat: "PID (comm) STATE ..."
      const std::string stat = slurp(entry.path() / "stat");
      const size_t open = stat.find('('), close = stat.rfind(')');
      if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        continue;
      if (stat.compare(open + 1, close - open - 1, "jackd") == 0 && stat[close + 2] != 'Z')
        return true;
    }
    return false;
  }

  void end(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    running_ = false;
  }

  // The sockets and semaphores named after this server that no shutdown removed (a client's
  // that was cut off), and only those.
  void removeLeftovers() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("jack", 0) == 0 && file.find("_" + name_ + "_") != std::string::npos)
        std::filesystem::remove(entry.path(), error);
    }
  }

  std::string name_;
  fixtures::TempDir home_, logs_;
  int rate_ = 0;
  int lock_ = -1;  // on the jackd program: one server of the tests at a time
  pid_t pid_ = -1;
  bool running_ = false;
  bool died_ = false;  // without shutting down
};

// dronehost run with `args` in `folder` on `server`, which is stopped with `signal` once the
// run's output shows `playing`: its exit code (-1 when it still ran 30 s later and was killed,
// or a signal ended it) and all it printed, in `err`.
inline ProgramRun runUntilServerStops(PrivateJackServer& server, int signal,
                                      const fixtures::TempDir& folder,
                                      const std::vector<std::string>& args,
                                      const std::string& playing) {
  const ScopedVariable useServer("JACK_DEFAULT_SERVER", server.name().c_str());
  const std::string log = folder.file("dronehost.log");
  const pid_t pid = startIn(folder.path, DRONEHOST_PATH, args, log);
  showsWithin(log, playing, 30);
  server.stop(signal);
  const std::optional<int> status = endsWithin(pid, 30);
  if (!status) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ProgramRun run;
  if (status && WIFEXITED(*status)) run.exitCode = WEXITSTATUS(*status);
  run.err = slurp(log);
  return run;
}

}  // namespace dronehost_run
