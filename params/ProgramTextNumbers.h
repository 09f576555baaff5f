// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string_view>

// The numbers of program text values, read as the C library's atoi and atof read them in the
// "C" locale, whatever locale the host process has set: leading white space, an optional sign,
// then as many characters as form a number; a text that does not start with a number reads as 0.
// Integers saturate at the 32-bit range. Floats are decimal ("0.3", "-16", "+1", "1e3", "inf",
// "nan"); a magnitude beyond the double range reads as infinity, one below it as 0.
int32_t programTextInteger(std::string_view text);
float programTextFloat(std::string_view text);
