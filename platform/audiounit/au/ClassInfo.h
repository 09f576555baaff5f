// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audiounit/au/AUElement.h"
#include "platform/corefoundation/cf/Data.h"

// The class-info dictionary, a unit's saved state: its identity, the format version, the present
// preset's name and the parameter values of its global scope, under these keys. Units may add
// keys of their own.
//
// The parameter block under kDataKey is a sequence of big-endian 32-bit words: scope, element,
// count, then count pairs of parameter id and value (the IEEE bits of the 32-bit float).
struct ClassInfo {
  static constexpr const char* kTypeKey = "type";                  // integer: component type
  static constexpr const char* kSubtypeKey = "subtype";            // integer
  static constexpr const char* kManufacturerKey = "manufacturer";  // integer
  static constexpr const char* kVersionKey = "version";            // integer: kFormatVersion
  static constexpr const char* kNameKey = "name";                  // text: present preset's name
  static constexpr const char* kDataKey = "data";                  // data: the parameter block

  static constexpr int64_t kFormatVersion = 0;

  using ParameterValues = std::vector<std::pair<AudioUnitParameterID, AudioUnitParameterValue>>;

  // The block of `element`'s parameters, as element 0 of the global scope.
  static cf::Data EncodeGlobalParameters(const AUElement& element);

  // The values the block holds for element 0 of the global scope (blocks of other scopes or
  // elements are passed over). Nothing when the block is cut short or has bytes left over.
  static std::optional<ParameterValues> DecodeGlobalParameters(const cf::Data& block);
};
