// SPDX-License-Identifier: ISC
#pragma once

#include <string_view>

#include "platform/corefoundation/cf/String.h"

namespace cf {

// The user's locale, as the process environment gives it.
class Locale {
public:
  // The identifier of the current locale ("fr_FR"), from the first of LC_ALL, LC_MESSAGES and
  // LANG that is set and not empty, read afresh on each call. "en_US" for the C and POSIX
  // locales, when none is set, and for a value that is not a locale name.
  static String current();

  // The identifier of one POSIX locale value: "fr_FR.UTF-8@euro" gives "fr_FR".
  static String identifierOf(std::string_view posixName);
};

}  // namespace cf
