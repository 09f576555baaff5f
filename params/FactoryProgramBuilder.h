// SPDX-License-Identifier: ISC
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "params/ParameterTable.h"
#include "params/VstProgramManager.h"

// One parameter key and its value text in each of an engine's value sets; nullptr where a set
// does not name the key.
template <size_t SetCount>
struct FactoryValueRow {
  const char* key;
  std::array<const char*, SetCount> values;
};

// One factory program: its name, the value set it takes its parameter lines from, and the
// sound file that all its sound-file lines name (nullptr: no sound-file lines, the program keeps
// the files that are loaded).
struct FactoryProgramEntry {
  const char* name;
  size_t valueSet;
  const char* fileName;
};

// The program text "FLOAT_COUNT=<n>", the n parameter lines, "STRING_COUNT=<m>" and m lines
// "<slot key>=<fileName>" for the first m slots of the table (m is 0 without a file name).
std::unique_ptr<VstProgram> makeFactoryProgram(const FactoryProgramEntry& entry,
                                               const std::vector<std::string>& parameterLines,
                                               const ParameterTable& table,
                                               int32_t fileLineCount);

// Adds the programs in their order, so that their numbers follow the order of `programs`.
template <size_t SetCount>
void addFactoryPrograms(VstProgramManager& manager,
                        std::span<const FactoryValueRow<SetCount>> valueSets,
                        std::span<const FactoryProgramEntry> programs,
                        const ParameterTable& table, int32_t fileLineCount) {
  for (const FactoryProgramEntry& entry : programs) {
    std::vector<std::string> parameterLines;
    for (const FactoryValueRow<SetCount>& row : valueSets) {
      const char* value = row.values[entry.valueSet];
      if (value != nullptr) parameterLines.push_back(std::string(row.key) + '=' + value);
    }
    manager.addProgram(makeFactoryProgram(entry, parameterLines, table, fileLineCount));
  }
}
