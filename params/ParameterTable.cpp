// SPDX-License-Identifier: ISC
#include "params/ParameterTable.h"

// Answers lookups by position after a bounds check and lookups by key or route with a linear
// search in table order. row() does the check for parameterKey and getParameterInfo, which turn
// its null into their own answers. The searches stop at the first match, so a duplicate key would
// hide the later entry.
const ParameterTableRow* ParameterTable::row(int32_t index) const {
  if (index < 0 || index >= parameterCount()) return nullptr;
  return &rows_[static_cast<size_t>(index)];
}

const char* ParameterTable::parameterKey(int32_t index) const {
  const ParameterTableRow* found = row(index);
  return found != nullptr ? found->key : kUnknownKey;
}

int32_t ParameterTable::parameterIndex(std::string_view key) const {
  for (const ParameterTableRow& candidate : rows_) {
    // Returns the index stored in the row, which callers pass back to row() as a position; the two
    // must therefore agree.
    if (key == candidate.key) return candidate.index;
  }
  return -1;
}

int32_t ParameterTable::parameterIndex(ParameterRoute route, int32_t voice) const {
  for (const ParameterTableRow& candidate : rows_) {
    // Voice has to match too: a per-voice route asked for with the default -1 finds nothing.
    if (candidate.route == route && candidate.voice == voice) return candidate.index;
  }
  return -1;
}

bool ParameterTable::getParameterInfo(int32_t index, ParameterInfoRecord& record) const {
  const ParameterTableRow* found = row(index);
  if (found == nullptr) return false;
  record.kind = found->kind;
  record.minimum = found->minimum;
  record.maximum = found->maximum;
  record.name = found->name;
  record.unitLabel = found->unitLabel;
  record.index = static_cast<uint16_t>(found->index);
  record.defaultValue = found->defaultValue;
  return true;
}

const char* ParameterTable::stringFileKey(int32_t slot) const {
  if (slot < 0 || slot >= stringFileCount()) return kUnknownKey;
  return stringFileKeys_[static_cast<size_t>(slot)];
}

int32_t ParameterTable::stringFileIndex(std::string_view key) const {
  for (size_t slot = 0; slot < stringFileKeys_.size(); ++slot) {
    if (key == stringFileKeys_[slot]) return static_cast<int32_t>(slot);
  }
  return -1;
}
