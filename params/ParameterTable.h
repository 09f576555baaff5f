// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "params/ParameterInfoRecord.h"
#include "params/ParameterTableRow.h"

// The most parameters an engine's table has (the tampura's), for front ends that keep one value
// per parameter in fixed room.
inline constexpr int32_t kLargestParameterCount = 40;

// Constant lookups over one engine's parameter rows (ordered by index from 0) and its sound-file
// slot keys. Keys match exactly and case-sensitively; outside the tables the lookups answer
// nullptr, "UNKNOWN", -1 or false.
class ParameterTable {
public:
  static constexpr const char* kUnknownKey = "UNKNOWN";

  constexpr ParameterTable(std::span<const ParameterTableRow> rows,
                           std::span<const char* const> stringFileKeys)
      : rows_(rows), stringFileKeys_(stringFileKeys) {}

  int32_t parameterCount() const { return static_cast<int32_t>(rows_.size()); }
  std::span<const ParameterTableRow> rows() const { return rows_; }
  const ParameterTableRow* row(int32_t index) const;
  const char* parameterKey(int32_t index) const;
  int32_t parameterIndex(std::string_view key) const;
  // The parameter routed to this engine operation, for the per-voice routes the one of this
  // voice (0..4); -1 when the engine has none, or for a voice outside the table. Front ends ask
  // this rather than spell an index.
  int32_t parameterIndex(ParameterRoute route, int32_t voice = -1) const;
  // Fills the record from the row; false, leaving the record as it was, outside the table.
  bool getParameterInfo(int32_t index, ParameterInfoRecord& record) const;

  int32_t stringFileCount() const { return static_cast<int32_t>(stringFileKeys_.size()); }
  const char* stringFileKey(int32_t slot) const;
  int32_t stringFileIndex(std::string_view key) const;

private:
  std::span<const ParameterTableRow> rows_;
  std::span<const char* const> stringFileKeys_;
};
