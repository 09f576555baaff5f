// SPDX-License-Identifier: ISC
#include "params/VstProgram.h"

#include <cstring>

#include "params/ProgramTextParser.h"

namespace {

// A UTF-8 continuation byte: 10xxxxxx.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

// Without a NUL, find returns npos and substr keeps the whole text.
std::string_view upToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

VstProgram::VstProgram(std::string_view name, const std::vector<std::string>& lines) {
  std::string_view kept = upToNul(name);
  if (kept.size() >= kNameCapacity) {
    // A 30-byte name starts at length 23; if byte 23 is a continuation byte, the loop steps back
    // to that sequence's lead byte, which is then cut off too.
    size_t length = kNameCapacity - 1;
    // The host shows the name as UTF-8 text: do not leave the start of a sequence behind.
    while (length > 0 && isContinuationByte(kept[length])) --length;
    kept = kept.substr(0, length);
  }
  std::memcpy(name_, kept.data(), kept.size());
  name_[kept.size()] = '\0';

  size_t total = 0;
  size_t lineCount = 0;
  for (const std::string& line : lines) {
    const size_t length = upToNul(line).size() + 1;
    // Since total never exceeds kMaxTextSize, the subtraction cannot wrap. With total at 16380, a
    // line of 3 bytes plus its NUL still fits, while one of 4 bytes ends the loop.
    if (length > static_cast<size_t>(kMaxTextSize) - total) break;
    total += length;
    ++lineCount;
  }
  text_.reserve(total);
  for (size_t i = 0; i < lineCount; ++i) {
    const std::string_view line = upToNul(lines[i]);
    text_.insert(text_.end(), line.begin(), line.end());
    text_.push_back('\0');
  }
}

void VstProgram::apply(VstParameterHandler& handler) const {
  parseProgramText(handler, text_.data(), getSize());
}
