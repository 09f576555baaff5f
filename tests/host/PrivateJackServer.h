#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "tests/support/TempDir.h"

namespace dronehost_run {

// A JACK server of the test's own, on the dummy driver, under a name no other server has.
class PrivateJackServer {
public:
  // Each server of a process has a name of its own, so that a client of the next one never
  // meets what the last one left.
  explicit PrivateJackServer(int rate)
      : name_("dronehost-test-" + std::to_string(getpid()) + "-" + std::to_string(serial()++)),
        home_(), logs_() {
    if (onPath("jackd") && onPath("jack_wait")) start(rate);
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

private:
  static int& serial() {
    static int next = 0;
    return next;
  }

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
      if (!running_) end(SIGTERM);
    }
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
