// SPDX-License-Identifier: ISC
#pragma once
// What the C++ library of the WebAssembly tool chain lacks of C++20 and the core uses; this build
// includes this header before every file.
//
// std::from_chars parses integers there but not floating-point numbers, which the program texts
// need: the missing overload, over strtod in the "C" locale (the only one here), with
// from_chars's own rules: no leading space or '+', no hexadecimal in the general format, and the
// value left alone when out of range.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  if (first == last || *first == ' ' || *first == '+' || (*first >= '\t' && *first <= '\r')) {
    return {first, errc::invalid_argument};
  }
  std::string text(first, last);
  // "0x1p3" is 0 followed by other characters in the general format.
  const size_t sign = text[0] == '-' ? 1 : 0;
  const bool hexadecimal = text.size() > sign + 1 && text[sign] == '0' &&
                           (text[sign + 1] == 'x' || text[sign + 1] == 'X');
  if (hexadecimal) text.resize(sign + 1);
  char* stop = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &stop);
  const ptrdiff_t used = stop - text.c_str();
  if (used == 0) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + used, errc::result_out_of_range};
  value = parsed;
  return {first + used, errc{}};
}

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
