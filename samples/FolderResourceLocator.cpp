// SPDX-License-Identifier: ISC
#include "samples/FolderResourceLocator.h"

#include <filesystem>

namespace fs = std::filesystem;

// Finds a resource by trying each folder in the order given, so a file in an earlier folder hides
// its namesake in a later one.
FolderResourceLocator::FolderResourceLocator(std::vector<std::string> folders)
    : folders_(std::move(folders)) {}

std::optional<std::string> FolderResourceLocator::resourcePath(std::string_view name,
                                                               std::string_view type) const {
  if (name.empty()) return std::nullopt;
  const std::string file = std::string(name) + "." + std::string(type);
  for (const std::string& folder : folders_) {
    const fs::path path = fs::path(folder) / file;
    // With an error code passed, a folder that cannot be examined counts as a miss instead of
    // throwing.
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path.string();
  }
  return std::nullopt;
}
