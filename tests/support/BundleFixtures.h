// SPDX-License-Identifier: ISC
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/corefoundation/cf/Bundle.h"

// Bundle folders for tests: the package layout with its information file.
namespace fixtures {

inline std::string infoPlistXml(const std::string& identifier) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\">\n<dict>\n"
         "  <key>" + std::string(cf::Bundle::kIdentifierKey) + "</key>\n"
         "  <string>" + identifier + "</string>\n"
         "</dict>\n</plist>\n";
}

// <folder>/Contents/Info.plist naming `identifier`, and an empty Contents/Resources/.
inline void makePackage(const std::filesystem::path& folder, const std::string& identifier) {
  std::filesystem::create_directories(folder / "Contents" / "Resources");
  std::ofstream(folder / "Contents" / "Info.plist") << infoPlistXml(identifier);
}

}  // namespace fixtures
