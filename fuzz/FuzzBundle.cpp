// SPDX-License-Identifier: ISC
#include "fuzz/FuzzBundle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"

namespace fs = std::filesystem;

namespace {

// Assembles a bundle folder inside the working directory on first use and hands out its path from
// then on. A step runs only while no earlier one has failed, and a failure ends the process.
std::string make() {
  const fs::path built(DRONES_FUZZ_BUNDLE_DIR);
  const fs::path library(DRONES_FUZZ_BUNDLE_LIBRARY);
  const fs::path bundle = fs::path(FuzzWorkDir::get().path()) / "Drones.component";
  const fs::path binaries = bundle / "Contents" / library.parent_path().filename();
  const fs::path resources = bundle / "Contents" / "Resources";
  std::error_code error;
  fs::create_directories(binaries, error);
  if (!error) fs::create_directories(resources, error);
  if (!error) fs::copy_file(built / "Contents" / "Info.plist", bundle / "Contents" / "Info.plist", error);
  if (!error) fs::copy_file(library, binaries / library.filename(), error);
  if (error || !saveFuzzSampleFiles(resources.string())) {
    std::fprintf(stderr, "cannot make the fuzz bundle in %s: %s\n", bundle.c_str(),
                 error.message().c_str());
    std::abort();
  }
  return bundle.string();
}

}  // namespace

const std::string& fuzzBundle() {
  // The static limits make() to one run; a second would abort, because copy_file without options
  // refuses a target that exists.
  static const std::string folder = make();
  return folder;
}
