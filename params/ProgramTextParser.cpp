// SPDX-License-Identifier: ISC
#include "params/ProgramTextParser.h"

#include <map>
#include <string>

#include "params/ProgramTextNumbers.h"
#include "params/ProgramTextReader.h"

namespace {

constexpr std::string_view kFloatCountKey = "FLOAT_COUNT";
constexpr std::string_view kStringCountKey = "STRING_COUNT";

// Only the last line for each slot is applied, at its place among the lines: attaching a file
// loads it, so a text naming many files for one string one after another would load every one of
// them for nothing. A first pass finds each slot's last line; the second applies those.
void applySoundFileSection(VstParameterHandler& handler, ProgramTextReader& reader) {
  if (reader.atEnd()) return;
  const ProgramTextLine countLine = reader.readLine();
  if (countLine.key != kStringCountKey) return;
  const int32_t count = programTextInteger(countLine.value);
  std::map<int32_t, int32_t> lastLineOfSlot;
  ProgramTextReader scan = reader;
  for (int32_t i = 0; i < count && !scan.atEnd(); ++i) {
    const int32_t slot = handler.getStringFileIndex(scan.readLine().key);
    if (slot != -1) lastLineOfSlot[slot] = i;
  }
  for (int32_t i = 0; i < count && !reader.atEnd(); ++i) {
    const ProgramTextLine line = reader.readLine();
    const int32_t slot = handler.getStringFileIndex(line.key);
    if (slot != -1 && lastLineOfSlot[slot] == i) {
      handler.setStringFileName(slot, std::string(line.value));
    }
  }
}

}  // namespace

void parseProgramText(VstParameterHandler& handler, const char* text, std::ptrdiff_t size) {
  ProgramTextReader reader(text, size);
  if (reader.atEnd()) return;
  const ProgramTextLine first = reader.readLine();
  if (first.key == kFloatCountKey) {
    const int32_t count = programTextInteger(first.value);
    for (int32_t i = 0; i < count && !reader.atEnd(); ++i) {
      const ProgramTextLine line = reader.readLine();
      const int32_t index = handler.getParameterIndex(line.key);
      if (index != -1) handler.setParameter(index, programTextFloat(line.value));
    }
  }
  applySoundFileSection(handler, reader);
}

void parseSoundFileSection(VstParameterHandler& handler, const char* text, std::ptrdiff_t size) {
  ProgramTextReader reader(text, size);
  applySoundFileSection(handler, reader);
}
