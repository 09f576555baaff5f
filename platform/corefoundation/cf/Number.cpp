// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/Number.h"

#include <cmath>
#include <limits>

namespace cf {

// Converts and compares numbers according to the kind they were made with. Reals outside the
// 64-bit range are clamped before the cast, which would otherwise be undefined.
int64_t Number::int64Value() const {
  if (isInteger_) return integer_;
  if (std::isnan(real_)) return 0;
  // 2^63 is exactly representable; every double below it converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  if (real_ >= kLimit) return std::numeric_limits<int64_t>::max();
  // Strictly less, unlike the upper test: -2^63 itself fits an int64_t, while 2^63 does not.
  if (real_ < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(real_);
}

double Number::doubleValue() const {
  return isInteger_ ? static_cast<double>(integer_) : real_;
}

bool Number::operator==(const Number& other) const {
  // Integer 1 and real 1.0 are therefore different.
  if (isInteger_ != other.isInteger_) return false;
  if (isInteger_) return integer_ == other.integer_;
  return real_ == other.real_ || (std::isnan(real_) && std::isnan(other.real_));
}

}  // namespace cf
