// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <string_view>

// One line of a program text: the key before the first '=', the value after it. Both view the
// text being read.
struct ProgramTextLine {
  std::string_view key;
  std::string_view value;
};

// Reads the NUL-terminated key=value lines of a program text of known size, never past its end.
// A line without '=' has an empty value; a line cut off by the end of the bytes ends there.
// Keys longer than kMaxKeyLength and values longer than kMaxValueLength are cut to that length;
// the rest of their bytes is skipped, so the next line still starts after the NUL.
class ProgramTextReader {
public:
  static constexpr size_t kMaxKeyLength = 511;
  static constexpr size_t kMaxValueLength = 1023;

  // A null text or a size below 1 reads as no bytes at all.
  ProgramTextReader(const char* text, std::ptrdiff_t size);

  bool atEnd() const { return next_ == end_; }
  // At the end, an empty line.
  ProgramTextLine readLine();

private:
  const char* next_ = nullptr;
  const char* end_ = nullptr;
};
