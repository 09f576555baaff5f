// SPDX-License-Identifier: ISC
#include "host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

#include "host/HostFailure.h"
#include "host/InterruptSignal.h"
#include "host/SignalCleanup.h"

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

// Temporary names: the target's with six random letters, as mkstemp makes them.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandomLetters = 6;
constexpr int kNameAttempts = 100;

constexpr const char* kLeftAsItWas = " for the new contents (left as it was)";

// How long a FIFO's opener waits between looks for a reader.
constexpr long kReaderPollNanoseconds = 20'000'000;

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) fail("empty file name");
  if (path_ == kStandardOutput) {
    fd_ = STDOUT_FILENO;
    writePath_ = "/dev/stdout";
    struct stat st {};
    if (fstat(fd_, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
      streamFlags_ = fcntl(fd_, F_GETFL);
      streaming_ = true;
      InterruptSignal::streamInto(fd_);
    }
    return;
  }
  targetPath_ = followLinks(path_, *this);

  struct stat st {};
  const bool exists = stat(targetPath_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) fail(errorText(errno));
  if (exists && S_ISDIR(st.st_mode)) fail("is a folder");
  if (exists && !S_ISREG(st.st_mode)) {
    openDirectly(st);
    return;
  }
  if (exists) {
    // Root may write anything; a file that grants no one writing is still the user's "no".
    if (access(targetPath_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
      fail("read-only (left as it is)");
    copyIn_ = st.st_nlink > 1;
  }

  createTemporary();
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

// A FIFO or a device: what the user means is to write into it, not to replace it. A FIFO is
// opened without waiting, again and again until a reader comes, so that a stop asked before
// or meanwhile ends the wait.
void OutputFile::openDirectly(const struct stat& st) {
  writePath_ = targetPath_;
  if (!S_ISFIFO(st.st_mode)) {
    fd_ = open(targetPath_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) fail(errno == EINTR ? "interrupted" : errorText(errno));
    return;
  }
  for (;;) {
    fd_ = open(targetPath_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) break;
    if (errno != ENXIO) fail(errorText(errno));  // ENXIO: no reader yet
    if (InterruptSignal::pending()) fail("interrupted while waiting for a reader");
    const timespec pause{0, kReaderPollNanoseconds};
    nanosleep(&pause, nullptr);
  }
  streaming_ = true;
  // Once a stop is asked, writes no longer wait on the reader either.
  if (InterruptSignal::pending()) return;
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd_);
    fail(errorText(error));
  }
  InterruptSignal::streamInto(fd_);
}

// A new file beside the target, named after it, made through the folder's descriptor.
void OutputFile::createTemporary() {
  const fs::path target(targetPath_);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  targetName_ = target.filename().string();
  folder_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) fail(errorText(errno));
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
    std::string name = "." + targetName_ + ".";
    for (int i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    fd_ = openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    error = fd_ < 0 ? errno : 0;
    if (fd_ >= 0) temporaryName_ = std::move(name);
  }
  if (fd_ < 0) {
    // The constructor fails, so no destructor closes the folder.
    ::close(folder_);
    folder_ = -1;
    fail(errorText(error));
  }
  temporaryPath_ = (folder / temporaryName_).string();
  guard_ = guardTemporaryFile(folder_, temporaryName_.c_str());
}

OutputFile::~OutputFile() {
  if (!committed_) discard();
  if (folder_ >= 0) ::close(folder_);
}

void OutputFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || InterruptSignal::pending()) fail("interrupted");
      fail(errorText(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    // A signal cuts a write to a pipe short; the rest would wait on the reader again.
    if (!bytes.empty() && InterruptSignal::pending()) fail("interrupted");
  }
}

void OutputFile::commit() {
  if (committed_ || fd_ < 0) fail("the file is already closed");
  if (copyIn_) copyIntoTarget();
  endStream();
  const int closed = fd_ == STDOUT_FILENO ? 0 : ::close(fd_);
  const int closeError = errno;
  fd_ = -1;
  if (closed != 0) fail(errorText(closeError));
  if (!temporaryName_.empty() && !copyIn_ &&
      renameat(folder_, temporaryName_.c_str(), folder_, targetName_.c_str()) != 0) {
    fail(errorText(errno));
  }
  if (copyIn_) unlinkat(folder_, temporaryName_.c_str(), 0);
  forgetTemporary();
  committed_ = true;
}

// The space the new contents take in the hard-linked target, taken before any old byte is
// overwritten; its length stays as it is until the copy. Where the file system cannot reserve,
// its free space must hold what the target does not hold already.
void OutputFile::reserveInTarget(int target, off_t size) {
  if (fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return;
  const int error = errno;
  if (error != EOPNOTSUPP && error != ENOSYS) fail(errorText(error) + kLeftAsItWas);
  struct stat held {};
  struct statvfs space {};
  if (fstat(target, &held) != 0 || fstatvfs(target, &space) != 0) fail(errorText(errno));
  const auto have = static_cast<unsigned long long>(held.st_blocks) * 512;
  const auto need = static_cast<unsigned long long>(size);
  const auto free = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
  if (need > have && need - have > free) fail(errorText(ENOSPC) + kLeftAsItWas);
}

// The complete temporary file into the hard-linked target, in place: the one step that is not
// atomic, taken only once the contents are whole and their space is reserved.
void OutputFile::copyIntoTarget() {
  const int target = openat(folder_, targetName_.c_str(), O_WRONLY | O_CLOEXEC);
  if (target < 0) fail(errorText(errno));
  struct stat st {};
  bool ok = fstat(fd_, &st) == 0;
  if (ok) {
    try {
      reserveInTarget(target, st.st_size);
    } catch (...) {
      ::close(target);
      throw;
    }
  }
  char block[1 << 16];
  ok = ok && lseek(fd_, 0, SEEK_SET) == 0;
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
  // Shorter contents than before leave no tail of the old.
  ok = ok && ftruncate(target, st.st_size) == 0;
  const int error = errno;
  ok = ::close(target) == 0 && ok;
  if (!ok) fail(errorText(error));
}

void OutputFile::discard() {
  endStream();
  if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
  fd_ = -1;
  if (!temporaryName_.empty()) unlinkat(folder_, temporaryName_.c_str(), 0);
  forgetTemporary();
}

void OutputFile::forgetTemporary() {
  releaseTemporaryFile(guard_);
  guard_ = -1;
  temporaryName_.clear();
  temporaryPath_.clear();
}

// The pipe is no longer this file's to break on a stop, and the standard output gets back the
// flags it had (a handler may have made it non-blocking; others may share it).
void OutputFile::endStream() {
  if (!streaming_) return;
  streaming_ = false;
  InterruptSignal::streamInto(-1);
  if (streamFlags_ >= 0) fcntl(fd_, F_SETFL, streamFlags_);
}

void OutputFile::fail(const std::string& why) const { failOutput(path_, why); }

void failOutput(const std::string& path, const std::string& why) {
  const std::string name = path == OutputFile::kStandardOutput ? "standard output" : path;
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
