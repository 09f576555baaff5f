// SPDX-License-Identifier: ISC
#include "lv2/StateFileCopies.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "lv2/SoundFileStateValues.h"

namespace fs = std::filesystem;

namespace {

// Numbered names tried for one file before it is left where it is.
constexpr int kMaxNumber = 1000;

// The host's path for `relative` in the state's folder, or nothing.
std::string madePath(const LV2_State_Make_Path& makePath, const LV2_State_Free_Path* freePath,
                     const std::string& relative) {
  char* made = makePath.path(makePath.handle, relative.c_str());
  if (made == nullptr) return {};
  std::string path(made);
  if (freePath != nullptr) freePath->free_path(freePath->handle, made);
  else std::free(made);
  return path;
}

// `target`, which does not exist, becomes the file at `source`: a hard link, or a copy written
// beside it first and renamed, so that no half-written file is ever named.
std::error_code putFile(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return error;
  const fs::path part = target.string() + ".part";
  fs::remove(part, error);
  if (::link(source.c_str(), part.c_str()) != 0) {
    fs::copy_file(source, part, error);
    if (error) {
      std::error_code ignored;
      fs::remove(part, ignored);
      return error;
    }
  }
  fs::rename(part, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(part, ignored);
  }
  return error;
}

}  // namespace

std::string StateFileCopies::keep(const std::string& name) {
  if (makePath == nullptr || name.empty() || name.starts_with("::")) return name;
  const auto found = kept.find(name);
  if (found != kept.end()) return found->second;
  std::string placed = place(name);
  if (placed.empty()) placed = name;
  kept.emplace(name, placed);
  return placed;
}

std::string StateFileCopies::place(const std::string& source) {
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    log.warning("%s: not saved with the project (%s); the project names it where it is",
                source.c_str(), error ? error.message().c_str() : "not a regular file");
    return {};
  }
  // The file's own name, numbered when another file has it already: a folder saved into again
  // keeps every file the state it held may still name.
  const std::string base = fs::path(source).filename().string();
  for (int n = 1; n <= kMaxNumber; ++n) {
    const std::string relative = "sounds/" + (n == 1 ? base : std::to_string(n) + "-" + base);
    if (taken.count(relative) != 0) continue;
    const std::string target = madePath(*makePath, freePath, relative);
    if (target.empty() || target.size() > kMaxSoundFileName) break;
    if (fs::exists(target, error)) {
      // Saved into the folder it was restored from: the file is there already.
      if (!fs::equivalent(source, target, error)) continue;
    } else if ((error = putFile(source, target))) {
      log.warning("%s: not saved with the project (%s); the project names it where it is",
                  source.c_str(), error.message().c_str());
      return {};
    }
    taken.insert(relative);
    return target;
  }
  log.warning("%s: not saved with the project (the host gave no usable path for it); the "
              "project names it where it is",
              source.c_str());
  return {};
}
