#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/host/DronehostRun.h"
#include "tests/support/TempDir.h"

namespace dronehost_run {

// A JACK server of the test's own, on the dummy driver, under a name no other server has.
class PrivateJackServer {
public:
  explicit PrivateJackServer(int rate)
      : name_("dronehost-test-" + std::to_string(getpid())), home_(), logs_() {
    if (!onPath("jackd") || !onPath("jack_wait")) return;
    // Whatever the server keeps of its own goes into a home of the test's.
    const ScopedVariable home("HOME", home_.path.c_str());
    const ScopedVariable noReservation("JACK_NO_AUDIO_RESERVATION", "1");
    // A machine runs only a few JACK servers at once, and other tests may hold theirs: a
    // refused start is tried again for a while.
    for (int attempt = 0; attempt < 20 && !running_; ++attempt) {
      if (attempt > 0) sleep(1);
      pid_ = startIn(home_.path, "jackd",
                     {"--no-realtime", "-n", name_, "-d", "dummy", "-r", std::to_string(rate),
                      "-p", "256"},
                     logs_.file("jackd.log"));
      const std::string wait = "jack_wait -s '" + name_ + "' -w -t 3 >'" +
                               logs_.file("wait") + "' 2>&1";
      running_ = std::system(wait.c_str()) == 0;
      if (!running_) stop(SIGTERM);
    }
  }
  ~PrivateJackServer() { stop(SIGTERM); }
  PrivateJackServer(const PrivateJackServer&) = delete;
  PrivateJackServer& operator=(const PrivateJackServer&) = delete;

  bool running() const { return running_; }
  const std::string& name() const { return name_; }

  // Ends the server with `signal`, as a user or a crash would, and waits for it to go.
  void stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    running_ = false;
    removeLeftovers();
  }

private:
  // A server that dies without shutting down leaves its sockets and semaphores, named after
  // it, in the shared-memory folder; only those carrying this server's unique name go.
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
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace dronehost_run
