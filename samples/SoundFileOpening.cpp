// SPDX-License-Identifier: ISC
#include "samples/SoundFileOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// ENOTDIR counts as not found: a path that runs through a plain file leads to nothing.
SoundFileResult openFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return SoundFileResult::failed(SoundFileStatus::NotFound, "not found");
    case EACCES:
    case EPERM:
      return SoundFileResult::failed(SoundFileStatus::NotReadable,
                                     "not readable (permission denied)");
    default:
      return SoundFileResult::failed(SoundFileStatus::NotReadable,
                                     std::string("not readable (") + std::strerror(error) + ")");
  }
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

}  // namespace

// The descriptor is handed over only once fstat has shown a regular file; each failure after the
// open closes it and leaves -1 in the result.
OpenedSoundFile openSoundFile(const char* path) {
  OpenedSoundFile opened;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Building the reason may itself change errno, so the value is saved first.
    const int error = errno;
    opened.result = openFailure(error);
    errno = error;  // kept for a caller's own trace of the failure
    return opened;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // The reason is built before close, which could overwrite errno.
    opened.result = openFailure(errno);
    ::close(fd);
    return opened;
  }
  if (!S_ISREG(info.st_mode)) {
    opened.result = SoundFileResult::failed(
        SoundFileStatus::NotRegular,
        std::string("not a regular file (") + kindOf(info.st_mode) + ")");
    ::close(fd);
    return opened;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Non-blocking mode was needed only for the open and the check. If the flags cannot be read, the
  // descriptor is still used as it is.
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  opened.descriptor = fd;
  opened.size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  return opened;
}

// Sets `size` only on success and `failure` only on failure.
std::FILE* openSoundFileStream(const char* path, uint64_t& size, SoundFileResult& failure) {
  OpenedSoundFile opened = openSoundFile(path);
  if (opened.descriptor < 0) {
    failure = std::move(opened.result);
    return nullptr;
  }
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  std::FILE* file = ::fdopen(opened.descriptor, "rb");
  if (file == nullptr) {
    failure = openFailure(errno);
    ::close(opened.descriptor);
    return nullptr;
  }
  size = opened.size;
  return file;
}
