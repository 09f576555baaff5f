// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The private directory a fuzz target works in: made under the temporary folder when the target
// starts, made the current directory and the main bundle (so relative names and built-in "::"
// names resolve inside it), and removed with everything in it when the process ends normally.
// Whatever a fuzzed text names is thus looked up here first, and nothing is written elsewhere.
class FuzzWorkDir {
public:
  // The directory of this process, made on the first call.
  static FuzzWorkDir& get();

  // Writes `size` bytes to the file `name` in the directory, replacing it; its path, or an empty
  // text when it could not be written.
  std::string write(const std::string& name, const uint8_t* data, size_t size) const;

  const std::string& path() const { return path_; }

  ~FuzzWorkDir();
  FuzzWorkDir(const FuzzWorkDir&) = delete;
  FuzzWorkDir& operator=(const FuzzWorkDir&) = delete;

private:
  FuzzWorkDir();
  std::string path_;
};
