// SPDX-License-Identifier: ISC
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

// A virtual X server of the test's own (Xvfb), stopped with the object. The server picks a free
// display number itself and reports it through a pipe (-displayfd), so tests running at the same
// time never share or race for a display. running() is false when Xvfb is missing or failed.
// What the server prints goes to a log in a folder of its own, removed with the object.
class VirtualDisplay {
public:
  explicit VirtualDisplay(const char* screen = "800x600x24") {
    int report[2];
    if (pipe(report) != 0) return;
    const std::string fd = std::to_string(report[1]);
    std::vector<std::string> args{"Xvfb",   "-displayfd", fd,    "-screen", "0",
                                  screen,   "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    const std::string log = logs_.file("xvfb.log");
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (pid_ > 0) name_ = readDisplay(report[0]);
    close(report[0]);
    if (name_.empty()) stop();
  }
  ~VirtualDisplay() { stop(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return !name_.empty(); }
  // ":<number>", for DISPLAY or XOpenDisplay.
  const std::string& name() const { return name_; }

private:
  // The number the server writes once it accepts connections; "" after 10 s without one.
  static std::string readDisplay(int fd) {
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    while (poll(&waiting, 1, 10000) > 0) {
      char c;
      if (read(fd, &c, 1) != 1) break;
      if (c == '\n') return number.empty() ? "" : ":" + number;
      if (c < '0' || c > '9') break;
      number += c;
    }
    return "";
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  fixtures::TempDir logs_;  // first: made before the server starts, removed after it stops
  std::string name_;
  pid_t pid_ = -1;
};
