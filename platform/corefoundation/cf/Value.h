// SPDX-License-Identifier: ISC
#pragma once

#include <optional>
#include <variant>

#include "platform/corefoundation/cf/Array.h"
#include "platform/corefoundation/cf/Data.h"
#include "platform/corefoundation/cf/Dictionary.h"
#include "platform/corefoundation/cf/Number.h"
#include "platform/corefoundation/cf/String.h"

namespace cf {

// Any property-list value: a text, number, boolean, data block, array or dictionary. Immutable;
// copies are cheap, since arrays, dictionaries and data share what they hold.
class Value {
public:
  enum class Kind { String, Number, Boolean, Data, Array, Dictionary };

  Value() = default;  // the empty text
  Value(String v) : v_(std::move(v)) {}
  Value(Number v) : v_(v) {}
  Value(Data v) : v_(std::move(v)) {}
  Value(Array v) : v_(std::move(v)) {}
  Value(Dictionary v) : v_(std::move(v)) {}
  // Named, so that no pointer turns into a boolean by accident.
  static Value fromBool(bool b) {
    Value v;
    v.v_ = b;
    return v;
  }

  Kind kind() const { return static_cast<Kind>(v_.index()); }

  // The value when it is of that kind, else null (nothing for boolean).
  const String* string() const { return std::get_if<String>(&v_); }
  const Number* number() const { return std::get_if<Number>(&v_); }
  const Data* data() const { return std::get_if<Data>(&v_); }
  const Array* array() const { return std::get_if<Array>(&v_); }
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&v_); }
  std::optional<bool> boolean() const {
    const bool* b = std::get_if<bool>(&v_);
    return b ? std::optional<bool>(*b) : std::nullopt;
  }

  bool operator==(const Value& other) const { return v_ == other.v_; }

private:
  // In the order of Kind.
  std::variant<String, Number, bool, Data, Array, Dictionary> v_;
};

}  // namespace cf
