// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <string_view>

// A file name as it may appear in a one-line message: a backslash, a newline, a tab and every
// other control character are written as C escapes (\\, \n, \t, \x1b), so no name can break the
// line or move the terminal's cursor. Other bytes, UTF-8 among them, stay as they are.
std::string printableName(std::string_view name);

// "<printable name>: <reason>", the one line that tells why a sound file was not loaded.
std::string soundFileFailureLine(std::string_view name, std::string_view reason);
