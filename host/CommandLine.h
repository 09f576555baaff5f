// SPDX-License-Identifier: ISC
#pragma once

#include <optional>
#include <string>

#include "host/HostOptions.h"

namespace dronehost {

struct CommandLineResult {
  int exitCode = 0;                    // kExitSuccess or kExitUsage
  std::optional<HostOptions> options;  // set when the line asks for work
  // On exit 0 without options, the help text for stdout; on exit 1, the one-line message for
  // stderr, without its line end.
  std::string text;
};

// Reads dronehost's command line: the subcommands list, render, play, state, screenshot and edit
// and their options. Nothing is opened or loaded here.
class CommandLine {
public:
  static CommandLineResult parse(int argc, const char* const argv[]);

  // What `dronehost` alone prints: the commands, one line each, and where to find more.
  static std::string shortUsage();
  // The manual page (roff) and the bash completion script, made from the option tables.
  static std::string manualPage();
  static std::string bashCompletion();
};

}  // namespace dronehost
