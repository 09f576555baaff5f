// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

namespace cf {

// An immutable number of a property list: a 64-bit signed integer or a 64-bit real, kept as the
// kind it was made with.
class Number {
public:
  static Number integer(int64_t value) { return Number(value); }
  static Number real(double value) { return Number(value); }

  bool isInteger() const { return isInteger_; }

  // A real is truncated toward zero and held to the 64-bit range; a NaN gives 0.
  int64_t int64Value() const;
  double doubleValue() const;

  // The same kind and the same value; two NaNs are equal, so a value always equals its copy.
  bool operator==(const Number& other) const;

private:
  explicit Number(int64_t value) : isInteger_(true), integer_(value) {}
  explicit Number(double value) : isInteger_(false), real_(value) {}

  bool isInteger_;
  int64_t integer_ = 0;
  double real_ = 0.0;
};

}  // namespace cf
