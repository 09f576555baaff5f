// SPDX-License-Identifier: ISC
#include "params/SoundFileStateText.h"

#include <string_view>

#include "params/ProgramTextParser.h"

namespace {

// A name holding a NUL would end its line early and shift every later line.
void appendLine(std::string& text, std::string_view key, std::string_view value) {
  text.append(key);
  text.push_back('=');
  text.append(value.substr(0, value.find('\0')));
  text.push_back('\0');
}

}  // namespace

std::string writeSoundFileStateText(const VstParameterHandler& handler) {
  const int32_t count = handler.getStringFileCount();
  std::string text;
  appendLine(text, "STRING_COUNT", std::to_string(count));
  for (int32_t slot = 0; slot < count; ++slot) {
    appendLine(text, handler.getStringFileKey(slot), handler.getStringFileName(slot));
  }
  return text;
}

void readSoundFileStateText(VstParameterHandler& handler, const char* text, std::ptrdiff_t size) {
  parseSoundFileSection(handler, text, size);
}
