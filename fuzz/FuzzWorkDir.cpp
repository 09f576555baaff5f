// SPDX-License-Identifier: ISC
#include "fuzz/FuzzWorkDir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/corefoundation/cf/Bundle.h"

namespace {

// Keeps one temporary folder per process, created on the first get(), made the current directory
// and removed when the static object is destroyed at normal exit. An abort skips that destructor,
// so the folder then stays on disk.
[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::abort();
}

}  // namespace

FuzzWorkDir& FuzzWorkDir::get() {
  static FuzzWorkDir dir;
  return dir;
}

FuzzWorkDir::FuzzWorkDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "drones-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
  path_ = pattern;
  if (chdir(path_.c_str()) != 0) fail("chdir");
  // Before the first built-in sample is looked up, which fixes the loader's own bundle.
  if (!cf::Bundle::setMainFolder(path_)) fail("main bundle folder");
}

FuzzWorkDir::~FuzzWorkDir() {
  std::error_code ignored;
  // Steps out of the folder before deleting it, since it is the current directory.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string FuzzWorkDir::write(const std::string& name, const uint8_t* data, size_t size) const {
  const std::string file = path_ + "/" + name;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return {};
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  // Closing comes first, so the file is closed even after a short write, and a failed close also
  // yields the empty path.
  return std::fclose(f) == 0 && written ? file : std::string();
}
