// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <string_view>

// Panel texts are single-byte Mac Roman strings; drawing needs Unicode. Every byte maps to one
// character (0x00-0x7F as ASCII, 0x80-0xFF by the Mac Roman table).
std::string macRomanToUTF8(std::string_view macRoman);
