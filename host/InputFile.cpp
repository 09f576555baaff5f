// SPDX-License-Identifier: ISC
#include "host/InputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/HostFailure.h"
#include "samples/SoundFileOpening.h"

namespace dronehost {
namespace {

// Reads whole input files, turning each failure into a HostFailure that starts with the path.
// openSoundFile does the opening and checking; readRegularFile then owns the descriptor and closes
// it on each way out of its loop.
[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw HostFailure(path + ": " + why);
}

}  // namespace

// The sound files' own opening: the same checks, the same reasons.
int openRegularFile(const std::string& path) {
  if (path.empty()) refuse(path, "empty file name");
  OpenedSoundFile opened = openSoundFile(path.c_str());
  if (opened.descriptor < 0) refuse(path, opened.result.reason);
  return opened.descriptor;
}

std::string readRegularFile(const std::string& path, size_t maxBytes) {
  const int fd = openRegularFile(path);
  std::string bytes;
  char block[1 << 14];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Kept before close, which may overwrite errno.
      const int error = errno;
      close(fd);
      refuse(path, std::strerror(error));
    }
    if (got == 0) break;
    // Tested before appending, so bytes never outgrows the limit: with maxBytes 20000, a first
    // 16384 bytes pass, and 4000 more (20384) are refused.
    if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
      close(fd);
      refuse(path, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.append(block, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

}  // namespace dronehost
