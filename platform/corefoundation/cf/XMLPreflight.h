// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <string_view>

namespace cf {

// What a property-list text must pass before the XML library parses it. The library recurses
// once per nesting level, so a deeply nested text would exhaust the stack, and it takes a
// malformed number or data block as 0 or empty; both are refused here instead.
class XMLPreflight {
public:
  // True when arrays and dictionaries nest at most `maxDepth` deep, by an upper bound that holds
  // whichever way a reader treats comments, declarations, quotes or malformed tags, and every
  // integer is a decimal within the 64-bit signed range, every real a number, and every data
  // block base64 text.
  static bool passes(std::string_view xml, size_t maxDepth);

  // The upper bound of the nesting depth; SIZE_MAX for a document type with an internal subset.
  static size_t nestingBound(std::string_view xml);
  static bool scalarsWellFormed(std::string_view xml);
};

}  // namespace cf
