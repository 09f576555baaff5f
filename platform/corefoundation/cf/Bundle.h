// SPDX-License-Identifier: ISC
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/corefoundation/cf/String.h"
#include "platform/corefoundation/cf/URL.h"

namespace cf {

// A folder of program code and resources.
//
// Package layout: <B>/Contents/Info.plist (the information file, which names the bundle's
// identifier under kIdentifierKey), <B>/Contents/<arch>/<binary> and <B>/Contents/Resources/.
// A plain folder (no Contents/ inside) is a bundle too, with no identifier; its resources are
// looked up first in its Resources/ subfolder and then in the folder itself, so a program can
// keep them either way beside its executable.
//
// Bundles are made once per folder and live until the process ends, so pointers and references
// to them stay valid. Lookups may run on any thread.
class Bundle {
public:
  // The key of the information file that holds the bundle identifier.
  static constexpr const char* kIdentifierKey = "BundleIdentifier";

  // The host program's bundle: set by setMainFolder, else found from the running executable
  // (folderOfExecutable of /proc/self/exe).
  static const Bundle& main();

  // Makes `folder` the main bundle from now on, as a host that keeps its resources elsewhere
  // does; an empty text goes back to the executable's folder. False when `folder` is not a
  // directory (the main bundle is then unchanged).
  static bool setMainFolder(const std::string& folder);

  // The bundle in `folder`, made and remembered on the first call, as a host does when it opens
  // a plug-in bundle; null when `folder` is not a directory.
  static const Bundle* open(const std::string& folder);

  // The first bundle with this identifier: among those already made (opened, main, or found
  // before), then among the bundles that hold a library loaded into the process (a library at
  // <B>/Contents/<arch>/<lib>). Null when none has it.
  static const Bundle* withIdentifier(const String& identifier);

  // The bundle of an executable: <B> for <B>/Contents/<arch>/<exe>, else the executable's folder.
  static std::string folderOfExecutable(const std::string& executablePath);

  const std::string& folder() const { return folder_; }
  const std::string& identifier() const { return identifier_; }  // empty when none
  const std::vector<std::string>& resourceFolders() const { return resourceFolders_; }

  // The URL of the resource file "<name>.<type>" (just <name> when type is empty), relative to
  // the first resource folder that holds it; nothing when no folder does.
  std::optional<URL> resourceURL(const String& name, const String& type) const;

private:
  struct Registry;

  explicit Bundle(std::string folder);

  std::string folder_;
  std::string identifier_;
  std::vector<std::string> resourceFolders_;
};

}  // namespace cf
