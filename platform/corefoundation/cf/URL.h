// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <string>

namespace cf {

// A file URL: a path, possibly relative to a base folder (a bundle's resource folder, say).
class URL {
public:
  // An absolute path, or one relative to the current directory.
  static URL fromPath(std::string path) { return URL(std::move(path), std::string()); }
  // `relativePath` inside the folder `baseFolder`.
  static URL relativeTo(std::string relativePath, std::string baseFolder) {
    return URL(std::move(relativePath), std::move(baseFolder));
  }

  const std::string& relativePath() const { return path_; }
  const std::string& baseFolder() const { return base_; }

  // The file system path, joined to the base when `resolveAgainstBase` (and the path is not
  // absolute already).
  std::string fileSystemPath(bool resolveAgainstBase) const;

  // The same, written with its terminating zero into `buffer` of `capacity` bytes. False, with
  // the buffer holding an empty text when it has room for one, when the path does not fit.
  bool fileSystemPath(bool resolveAgainstBase, char* buffer, size_t capacity) const;

private:
  URL(std::string path, std::string base) : path_(std::move(path)), base_(std::move(base)) {}

  std::string path_;
  std::string base_;
};

}  // namespace cf
