// SPDX-License-Identifier: ISC
// dronehost: renders, plays, shows and saves the drones of the plug-in bundle from the command
// line.
#include <exception>
#include <iostream>

#include "host/CommandLine.h"
#include "host/DroneSession.h"
#include "host/EditorScreenshot.h"
#include "host/HostFailure.h"
#include "host/LiveEditor.h"
#include "host/SignalCleanup.h"

namespace {

using namespace dronehost;

void run(const HostOptions& options) {
  switch (options.command) {
    case Command::List:
      listComponents(options, std::cout);
      break;
    case Command::Render:
      renderToFile(options);
      // The message goes to the error stream, so it does not mix with anything written to standard
      // output.
      if (!options.quiet && options.output != "-")
        std::cerr << "dronehost: wrote " << options.output << '\n';
      break;
    case Command::Play:
      playDrone(options);
      break;
    case Command::State:
      saveState(options);
      break;
    case Command::Screenshot:
      writeEditorScreenshot(options);
      if (!options.quiet) std::cerr << "dronehost: wrote " << options.output << '\n';
      break;
    case Command::Edit:
      editDrone(options);
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the parsing and every command, so the handlers are in place before a command can
  // create a temporary file.
  removeTemporaryFilesOnFatalSignals();
  const CommandLineResult line = CommandLine::parse(argc, argv);
  // Without options the parser has already settled the outcome: its text goes to standard output
  // on success, otherwise to the error stream, and its exit code ends the program.
  if (!line.options) {
    (line.exitCode == kExitSuccess ? std::cout : std::cerr) << line.text << '\n';
    return line.exitCode;
  }
  // HostFailure is caught first because it carries its own exit code; other standard exceptions
  // end with kExitFailed.
  try {
    run(*line.options);
  } catch (const HostFailure& e) {
    std::cerr << "dronehost: " << e.what() << '\n';
    return e.exitCode();
  } catch (const std::exception& e) {
    std::cerr << "dronehost: " << e.what() << '\n';
    return kExitFailed;
  }
  return kExitSuccess;
}
