// SPDX-License-Identifier: ISC
#pragma once

#include <filesystem>
#include <string>

// The bundle folder (the one holding manifest.ttl and Contents/) from the path a host names at
// instantiation: hosts give the bundle itself for the plug-in, but some give the library's own
// folder, <bundle>/Contents/<arch>-linux/, for the user interface.
inline std::string bundleFolderOf(const std::string& hostPath) {
  namespace fs = std::filesystem;
  fs::path path = fs::path(hostPath).lexically_normal();
  if (!path.empty() && !path.has_filename()) path = path.parent_path();  // a trailing slash
  if (path.parent_path().filename() == "Contents") return path.parent_path().parent_path().string();
  return path.string();
}

// Where the built-in samples and the pictures lie in that bundle.
inline std::string bundleResourcesOf(const std::string& hostPath) {
  return (std::filesystem::path(bundleFolderOf(hostPath)) / "Contents" / "Resources").string();
}
