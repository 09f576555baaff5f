// SPDX-License-Identifier: ISC
#include "params/FactoryProgramBuilder.h"

// Assembles a program's text as a list of lines, the parameter section before the sound-file
// section, and hands it with the entry's name to a new VstProgram.
std::unique_ptr<VstProgram> makeFactoryProgram(const FactoryProgramEntry& entry,
                                               const std::vector<std::string>& parameterLines,
                                               const ParameterTable& table,
                                               int32_t fileLineCount) {
  const int32_t fileCount = entry.fileName != nullptr ? fileLineCount : 0;
  std::vector<std::string> lines;
  // The 2 stands for the two count lines.
  lines.reserve(parameterLines.size() + 2 + static_cast<size_t>(fileCount));
  lines.push_back("FLOAT_COUNT=" + std::to_string(parameterLines.size()));
  lines.insert(lines.end(), parameterLines.begin(), parameterLines.end());
  lines.push_back("STRING_COUNT=" + std::to_string(fileCount));
  // The table answers "UNKNOWN" for a slot it lacks, so `fileLineCount` must stay within
  // stringFileCount().
  for (int32_t slot = 0; slot < fileCount; ++slot) {
    lines.push_back(std::string(table.stringFileKey(slot)) + '=' + entry.fileName);
  }
  return std::make_unique<VstProgram>(entry.name, lines);
}
