// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/Locale.h"

#include <cstdlib>
#include <string>

namespace cf {
namespace {

// Derives a locale identifier from the process environment. `current` picks the variable and
// `identifierOf` cuts and checks its value, with this default standing in for whatever is not
// accepted.
constexpr const char* kDefaultIdentifier = "en_US";

String defaultIdentifier() { return String::fromASCII(kDefaultIdentifier).value_or(String()); }

bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-';
}

}  // namespace

String Locale::identifierOf(std::string_view posixName) {
  // language[_territory][.codeset][@modifier]: the codeset and the modifier name no language.
  const std::string_view name = posixName.substr(0, posixName.find_first_of(".@"));
  // Also reached when nothing stands before the suffix, as in ".UTF-8".
  if (name.empty() || name == "C" || name == "POSIX") return defaultIdentifier();
  for (const char c : name) {
    if (!isIdentifierCharacter(c)) return defaultIdentifier();
  }
  return String::fromASCII(std::string(name).c_str()).value_or(defaultIdentifier());
}

String Locale::current() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first non-empty variable decides alone: LC_ALL=C with LANG=fr_FR gives "en_US", and LANG
    // is not consulted.
    if (value != nullptr && value[0] != '\0') return identifierOf(value);
  }
  return defaultIdentifier();
}

}  // namespace cf
