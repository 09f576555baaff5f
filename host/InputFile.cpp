#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostFailure.h"

namespace dronehost {
namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw HostFailure(path + ": " + why);
}

}  // namespace

int openRegularFile(const std::string& path) {
  if (path.empty()) refuse(path, "empty file name");
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    refuse(path, error == ENOENT ? "not found" : std::strerror(error));
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    close(fd);
    refuse(path, std::string("not a regular file (") + kindOf(mode) + ")");
  }
  // Reads of a regular file never wait, but the readers expect a plain blocking descriptor.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string readRegularFile(const std::string& path, size_t maxBytes) {
  const int fd = openRegularFile(path);
  std::string bytes;
  char block[1 << 14];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      refuse(path, std::strerror(error));
    }
    if (got == 0) break;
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
