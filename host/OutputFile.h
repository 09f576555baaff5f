// SPDX-License-Identifier: ISC
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace dronehost {

// A file that dronehost writes for the user (a sound file, a state, a picture), written so that
// nothing the user keeps is lost or replaced by what it should not be:
// - a symbolic link is followed to the file it names, and the link stays;
// - a new file, or a regular file with one name, is written to a temporary file beside it and
//   renamed over it once complete, so it is never seen half-written; an existing file keeps its
//   mode (and its owner where the process may keep it), a new one gets the umask's mode;
// - a regular file with several names (hard links) is also rendered into a temporary file first,
//   then copied into the file itself, so every name sees the new contents; the space the new
//   contents need is reserved first, so a full disk refuses with every name as it was;
// - an existing file that is not a regular file (a FIFO, a device) is written to directly;
// - a read-only file is refused;
// - "-" is the standard output, written as it comes.
// The temporary file is reached through a descriptor of its folder, so that it is renamed or
// removed where it is even when the folder is renamed meanwhile, and a signal that ends the
// process removes it too. A FIFO waits for its reader only until a stop is asked
// (InterruptSignal), and a write blocked on a pipe ends then.
// Failures throw HostFailure naming the path as the user gave it. Destroyed without commit(), it
// removes its temporary file and leaves the target as it was. Main thread.
class OutputFile {
public:
  static constexpr const char* kStandardOutput = "-";

  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where the contents go: the temporary file, or the target itself when written directly.
  int descriptor() const { return fd_; }
  // A path naming the same file as descriptor(), for writers that open files by name.
  const std::string& writePath() const { return writePath_; }
  // Whether the descriptor can seek back (a regular file), so a header can be completed last.
  bool seekable() const { return seekable_; }
  // Empty when the target is written directly.
  const std::string& temporaryPath() const { return temporaryPath_; }
  const std::string& path() const { return path_; }

  // Writes all of `bytes` at the descriptor's position.
  void write(std::string_view bytes);
  // Completes the file and puts it in place of the target.
  void commit();

  [[noreturn]] void fail(const std::string& why) const;

private:
  void openDirectly(const struct stat& st);
  void createTemporary();
  void reserveInTarget(int target, off_t size);
  void copyIntoTarget();
  void discard();
  void forgetTemporary();
  void endStream();

  std::string path_;        // as the user gave it
  std::string targetPath_;  // after symbolic links
  std::string targetName_;  // its last component, in folder_
  std::string temporaryPath_;
  std::string temporaryName_;
  std::string writePath_;
  int folder_ = -1;  // the target's folder, for the temporary file and the rename
  int guard_ = -1;   // the temporary file's slot in the signal cleanup
  bool streaming_ = false;  // into a pipe or socket that a stop may make non-blocking
  int streamFlags_ = -1;    // the standard output's status flags as found, put back when done
  int fd_ = -1;
  bool seekable_ = false;
  bool copyIn_ = false;  // a hard-linked file: filled from the temporary file at commit
  bool committed_ = false;
};

// The failure to write `path` (as the user gave it) for the reason `why`.
[[noreturn]] void failOutput(const std::string& path, const std::string& why);

// The whole file at once: `bytes` through an OutputFile.
void writeOutputFile(const std::string& path, std::string_view bytes);

// For writers that open a file by name: `write` fills the file at the path it is given (answering
// whether it could), which then takes the target's place as OutputFile does.
void writeOutputFileVia(const std::string& path, const std::function<bool(const char*)>& write);

}  // namespace dronehost
