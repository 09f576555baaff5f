// SPDX-License-Identifier: ISC
#include "params/ProgramTextNumbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading white space and one sign; true when the sign was '-'.
bool skipSpaceAndSign(const char*& next, const char* end) {
  while (next != end && isCSpace(*next)) ++next;
  if (next == end || (*next != '+' && *next != '-')) return false;
  return *next++ == '-';
}

// For a decimal number that the double range cannot hold: whether it is too large (rather than
// too small). Compares the power of ten of its leading significant digit with zero.
bool isTooLarge(const char* next, const char* end) {
  constexpr int64_t kExponentLimit = 1'000'000'000;
  int64_t integerDigits = 0;
  int64_t leadingFractionZeros = 0;
  bool significantSeen = false;
  for (; next != end && isDigit(*next); ++next) {
    if (*next != '0') significantSeen = true;
    if (significantSeen) ++integerDigits;
  }
  if (next != end && *next == '.') {
    for (++next; next != end && isDigit(*next); ++next) {
      if (*next != '0') significantSeen = true;
      if (!significantSeen) ++leadingFractionZeros;
    }
  }
  int64_t exponent = 0;
  if (next != end && (*next == 'e' || *next == 'E')) {
    ++next;
    const bool negative = next != end && *next == '-';
    if (next != end && (*next == '-' || *next == '+')) ++next;
    for (; next != end && isDigit(*next); ++next) {
      exponent = std::min(exponent * 10 + (*next - '0'), kExponentLimit);
    }
    if (negative) exponent = -exponent;
  }
  const int64_t leadingPower = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
  return leadingPower + exponent > 0;
}

}  // namespace

int32_t programTextInteger(std::string_view text) {
  constexpr int64_t kLimit = int64_t{1} << 31;
  const char* next = text.data();
  const char* end = next + text.size();
  const bool negative = skipSpaceAndSign(next, end);
  int64_t magnitude = 0;
  for (; next != end && isDigit(*next); ++next) {
    magnitude = std::min(magnitude * 10 + (*next - '0'), kLimit);
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(std::min(magnitude, kLimit - 1));
}

float programTextFloat(std::string_view text) {
  const char* next = text.data();
  const char* end = next + text.size();
  const bool negative = skipSpaceAndSign(next, end);
  // from_chars takes a '-' of its own, which would accept "+-1".
  if (next == end || *next == '-') return 0.0f;
  double value = 0.0;
  const auto [stop, error] = std::from_chars(next, end, value, std::chars_format::general);
  if (error == std::errc::invalid_argument) return 0.0f;
  if (error == std::errc::result_out_of_range) {
    value = isTooLarge(next, stop) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return static_cast<float>(negative ? -value : value);
}
