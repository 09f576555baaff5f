// SPDX-License-Identifier: ISC
#include "samples/PrintableName.h"

#include <cstdio>

// Escapes a name for a one-line message and joins it to a reason, which is appended unescaped.
std::string printableName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the < 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      // Four characters, as in \x1b, and the terminating zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string soundFileFailureLine(std::string_view name, std::string_view reason) {
  return printableName(name) + ": " + std::string(reason);
}
