// SPDX-License-Identifier: ISC
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

#include "host/HostOptions.h"

// dronehost's option tables: every subcommand and option with its help text, in one place, from
// which the parser, the help, the manual page and the shell completion are all made.
namespace dronehost {

// The options as text, converted once the line has parsed.
struct RawOptions {
  std::string component = "tampura";
  std::string rate;
  std::string block;
  std::string duration;
  std::string format = "f32";
  std::string preset;
  std::vector<std::string> settings;
  std::vector<std::string> files;
  std::vector<std::string> swaras;
  std::string intonation = "equal";
  bool findSa = false;
  std::string sa;
  std::string a4;
  std::string stateFile;
  std::string input;
  std::string seed;
  std::string variation;
  std::string output;
  bool quiet = false;
  std::string bundle;
  std::string language;
  std::string device;
  bool version = false;
  std::vector<std::string> screenshotAfter;
};

struct CommandLineApp {
  static constexpr const char* kName = "dronehost";
  static constexpr const char* kSummary =
      "Renders, plays, edits and saves the drones of the plug-in bundle.";
  // "1.0.0": the bundle's version, which is the program's.
  static std::string version();
  // The component names -c takes, product names first.
  static const std::vector<std::string>& componentNames();

  explicit CommandLineApp(RawOptions& raw);
  CLI::App app;
  std::vector<std::pair<CLI::App*, Command>> subcommands;
};

}  // namespace dronehost
