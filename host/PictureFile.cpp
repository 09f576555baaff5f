/*
 * Replaces a file by way of a temporary one: mkstemp creates it, the caller's writer fills it by
 * name, and a rename puts it in place.
 */
#include "PictureFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "HostFailure.h"

namespace dronehost {

void writeInPlace(const std::string& path,
                  const std::function<bool(const char* temporary)>& write) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) throw HostFailure(path + ": is a folder");
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Sharing the target's folder keeps the rename within one file system. mkstemp overwrites the
  // X's in this string, so it then holds the real name.
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw HostFailure(path + ": cannot be written: " + std::strerror(errno));
  // The mode a new file gets under the umask (mkstemp makes it 0600).
  const mode_t mask = umask(0);
  umask(mask);
  // A umask of 022 gives 0644.
  fchmod(fd, 0666 & ~mask);
  close(fd);
  if (!write(temporary.c_str())) {
    std::remove(temporary.c_str());
    throw HostFailure(path + ": cannot be written");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved first, since std::remove may change errno.
    const int renameError = errno;
    std::remove(temporary.c_str());
    throw HostFailure(path + ": cannot be written: " + std::strerror(renameError));
  }
}

}  // namespace dronehost
