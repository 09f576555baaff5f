// SPDX-License-Identifier: ISC
// Writes dronehost's manual page or its bash completion, made from the option tables, at build
// time: dronehost-docs man|bash FILE.
#include <exception>
#include <iostream>
#include <string>

#include "host/CommandLine.h"
#include "host/OutputFile.h"

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[1] : "";
  if (kind != "man" && kind != "bash") {
    std::cerr << "usage: dronehost-docs man|bash FILE\n";
    return 1;
  }
  try {
    dronehost::writeOutputFile(argv[2], kind == "man" ? dronehost::CommandLine::manualPage()
                                                      : dronehost::CommandLine::bashCompletion());
  } catch (const std::exception& e) {
    std::cerr << "dronehost-docs: " << e.what() << '\n';
    return 2;
  }
  return 0;
}
