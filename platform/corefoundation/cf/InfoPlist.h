// SPDX-License-Identifier: ISC
#pragma once

#include <optional>
#include <string>

namespace cf {

// A bundle's information file: an XML property list whose top level is a dictionary.
class InfoPlist {
public:
  // Files larger than this are not bundle information files and are not read.
  static constexpr long kMaxBytes = 1 << 20;

  // The text stored under `key` in the top-level dictionary of the file at `path`; nothing when
  // the file is missing, too large, not a property list, or holds no text under that key.
  static std::optional<std::string> stringValue(const std::string& path, const char* key);
};

}  // namespace cf
