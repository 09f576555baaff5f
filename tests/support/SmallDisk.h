// SPDX-License-Identifier: ISC
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// A small tmpfs mounted in a folder of the test's own, to fill up without touching a real
// device; unmounted on destruction. Mounting needs root (CI runs the suite as root): where it is
// refused, mounted() is false and why() says so.
namespace fixtures {

class SmallDisk {
public:
  SmallDisk(const std::filesystem::path& at, size_t bytes) : path(at) {
    std::filesystem::create_directory(path);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::string("cannot mount a tmpfs here (needs root): ") + std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) umount2(path.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  size_t freeBytes() const {
    struct statvfs space {};
    statvfs(path.c_str(), &space);
    return static_cast<size_t>(space.f_bavail) * space.f_frsize;
  }
  // Fills the disk until `keep` bytes are left free.
  void leaveFree(size_t keep) const {
    const size_t now = freeBytes();
    if (now <= keep) return;
    std::ofstream(path / "filler", std::ios::binary) << std::string(now - keep, 'f');
  }

  std::filesystem::path path;

private:
  bool mounted_ = false;
  std::string why_;
};

}  // namespace fixtures
