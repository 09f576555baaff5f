// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/URL.h"

#include <cstring>

namespace cf {

// Joins a path to its base folder with exactly one slash added where needed: "/a/b" and "c.txt"
// give "/a/b/c.txt". The buffer form builds the same string first and then copies it.
std::string URL::fileSystemPath(bool resolveAgainstBase) const {
  if (!resolveAgainstBase || base_.empty() || (!path_.empty() && path_.front() == '/')) {
    return path_;
  }
  std::string joined = base_;
  if (joined.back() != '/') joined.push_back('/');
  joined += path_;
  return joined;
}

bool URL::fileSystemPath(bool resolveAgainstBase, char* buffer, size_t capacity) const {
  if (!buffer || capacity == 0) return false;
  const std::string path = fileSystemPath(resolveAgainstBase);
  // Equality fails too, since the terminating zero needs a byte: 7 characters need a capacity of
  // 8.
  if (path.size() >= capacity) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace cf
