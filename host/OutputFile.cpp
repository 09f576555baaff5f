#include "host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "host/HostFailure.h"

namespace dronehost {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

// The file `path` ends at once its symbolic links are followed; it may not exist yet.
std::string followLinks(const std::string& path, const OutputFile& file) {
  fs::path at(path);
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at.string();
    std::error_code error;
    const fs::path next = fs::read_symlink(at, error);
    if (error) file.fail(error.message());
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  file.fail("too many symbolic links");
}

// The mode a newly created file gets under the process's umask (mkstemp makes it 0600).
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) fail("empty file name");
  if (path_ == kStandardOutput) {
    fd_ = STDOUT_FILENO;
    writePath_ = "/dev/stdout";
    return;
  }
  targetPath_ = followLinks(path_, *this);

  struct stat st {};
  const bool exists = stat(targetPath_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) fail(errorText(errno));
  if (exists && S_ISDIR(st.st_mode)) fail("is a folder");

  if (exists && !S_ISREG(st.st_mode)) {
    // A FIFO or a device: what the user means is to write into it, not to replace it.
    fd_ = open(targetPath_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) fail(errorText(errno));
    writePath_ = targetPath_;
    return;
  }
  if (exists) {
    // Root may write anything; a file that grants no one writing is still the user's "no".
    if (access(targetPath_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
      fail("read-only (left as it is)");
    copyIn_ = st.st_nlink > 1;
  }

  const fs::path target(targetPath_);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  temporaryPath_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = mkstemp(temporaryPath_.data());
  if (fd_ < 0) {
    const int error = errno;
    temporaryPath_.clear();
    fail(errorText(error));
  }
  if (exists) {
    // The replacement is the same document: same permissions, and the same owner when the
    // process may give it (root, or a group of the user's own); otherwise it stays ours.
    fchmod(fd_, st.st_mode & 0777);
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly = fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    }
  } else {
    fchmod(fd_, newFileMode());
  }
  writePath_ = temporaryPath_;
  seekable_ = true;
}

OutputFile::~OutputFile() {
  if (!committed_) discard();
}

void OutputFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) fail("interrupted");
      fail(errorText(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void OutputFile::commit() {
  if (committed_ || fd_ < 0) fail("the file is already closed");
  if (copyIn_) copyIntoTarget();
  const int closed = fd_ == STDOUT_FILENO ? 0 : ::close(fd_);
  const int closeError = errno;
  fd_ = -1;
  if (closed != 0) fail(errorText(closeError));
  if (!temporaryPath_.empty() && !copyIn_ &&
      std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
    fail(errorText(errno));
  }
  if (copyIn_) std::remove(temporaryPath_.c_str());
  temporaryPath_.clear();
  committed_ = true;
}

// The complete temporary file into the hard-linked target, in place: the one step that is not
// atomic, taken only once the contents are whole.
void OutputFile::copyIntoTarget() {
  const int target = open(targetPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (target < 0) fail(errorText(errno));
  char block[1 << 16];
  bool ok = lseek(fd_, 0, SEEK_SET) == 0;
  while (ok) {
    const ssize_t got = read(fd_, block, sizeof block);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = ::write(target, block + done, static_cast<size_t>(got - done));
      ok = put > 0;
      done += put > 0 ? put : 0;
    }
  }
  const int error = errno;
  ok = ::close(target) == 0 && ok;
  if (!ok) fail(errorText(error));
}

void OutputFile::discard() {
  if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
  fd_ = -1;
  if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
  temporaryPath_.clear();
}

void OutputFile::fail(const std::string& why) const {
  const std::string name = path_ == kStandardOutput ? "standard output" : path_;
  throw HostFailure(name + ": cannot be written: " + why);
}

void writeOutputFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.write(bytes);
  file.commit();
}

void writeOutputFileVia(const std::string& path, const std::function<bool(const char*)>& write) {
  OutputFile file(path);
  if (!write(file.writePath().c_str())) file.fail("the writer failed");
  // The writer wrote through its own descriptor; a hard-linked target is copied from the
  // temporary file from its start.
  file.commit();
}

}  // namespace dronehost
