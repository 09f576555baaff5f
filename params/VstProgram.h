// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VstParameterHandler;

// A named program: key=value lines, each terminated by one NUL byte, stored one after the other
// in a text of known size (ProgramTextParser.h reads it). Built once by the engine constructors
// and never changed.
class VstProgram {
public:
  static constexpr size_t kNameCapacity = 24;  // 23 characters and the terminator
  static constexpr int32_t kMaxTextSize = 16384;

  // The name is cut to 23 bytes, never inside a UTF-8 sequence. Each line is copied up to its
  // first NUL, if any, and followed by one NUL; a line that would take the text beyond
  // kMaxTextSize bytes is left out together with all lines after it, so the text never holds a
  // line cut short.
  VstProgram(std::string_view name, const std::vector<std::string>& lines);
  virtual ~VstProgram() = default;

  const char* getName() const { return name_; }
  const char* getText() const { return text_.data(); }
  int32_t getSize() const { return static_cast<int32_t>(text_.size()); }

  // Runs the program text parser against the handler.
  void apply(VstParameterHandler& handler) const;

private:
  char name_[kNameCapacity] = {};
  std::vector<char> text_;
};
