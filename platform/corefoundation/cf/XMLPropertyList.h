// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/corefoundation/cf/Value.h"

namespace cf {

// Property-list values in their XML form, the form in which bundles keep their information file
// and hosts exchange saved state. Reading takes untrusted text: anything that is not a property
// list of the kinds Value holds is refused, never half read.
class XMLPropertyList {
public:
  // Texts and files larger than this are not read.
  static constexpr size_t kMaxBytes = size_t{1} << 20;
  // Arrays and dictionaries nested deeper than this are neither read nor written.
  static constexpr size_t kMaxDepth = 64;

  // Nothing when `value` nests deeper than kMaxDepth.
  static std::optional<std::string> write(const Value& value);

  // Nothing when the text is larger than kMaxBytes, nests deeper than kMaxDepth, is not a
  // well-formed property list, or holds what Value does not keep: dates, keyed-archive ids, texts
  // that are not UTF-8 or hold a zero character. A leading UTF-8 byte-order mark is skipped. Integers are read as 64-bit signed values (one
  // written above 2^63 - 1 comes back negative, as the library keeps no sign for it).
  static std::optional<Value> read(std::string_view xml);

  // The same for a whole file; nothing when it cannot be read.
  static std::optional<Value> readFile(const std::string& path);

  // Writes the XML form to a new file beside `path` and renames it to `path` once complete, so
  // `path` never holds a partial list. False, with `path` as it was, when anything fails.
  static bool writeFile(const std::string& path, const Value& value);
};

}  // namespace cf
