// SPDX-License-Identifier: ISC
#include "params/ProgramTextReader.h"

#include <algorithm>

// Moves one cursor, next_, through a range of bytes, each readLine call taking it past one key,
// value and NUL. Without bytes both pointers stay null and atEnd() holds from the start.
ProgramTextReader::ProgramTextReader(const char* text, std::ptrdiff_t size) {
  if (text != nullptr && size > 0) {
    next_ = text;
    end_ = text + size;
  }
}

ProgramTextLine ProgramTextReader::readLine() {
  ProgramTextLine line;
  const char* keyStart = next_;
  while (next_ != end_ && *next_ != '=' && *next_ != '\0') ++next_;
  line.key = std::string_view(keyStart, std::min<size_t>(static_cast<size_t>(next_ - keyStart),
                                                         kMaxKeyLength));
  if (next_ != end_ && *next_ == '=') {
    // Only the first '=' separates: "a=b=c" gives key "a" and value "b=c".
    const char* valueStart = ++next_;
    while (next_ != end_ && *next_ != '\0') ++next_;
    line.value = std::string_view(
        valueStart, std::min<size_t>(static_cast<size_t>(next_ - valueStart), kMaxValueLength));
  }
  if (next_ != end_) ++next_;  // the line's NUL
  return line;
}
