// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/corefoundation/cf/String.h"

namespace cf {

class Array;
class Data;
class Number;
class Value;

// An immutable map from texts to property-list values, which keeps its keys in the order they
// were first given. Copies share the entries; `with` makes a changed copy.
class Dictionary {
public:
  using Entry = std::pair<String, Value>;

  Dictionary() = default;  // empty
  // A later entry replaces an earlier one with the same key, in the earlier one's place.
  explicit Dictionary(std::vector<Entry> entries);

  // A copy with `value` under `key`, replacing the value that was there.
  Dictionary with(const String& key, Value value) const;

  size_t size() const;
  bool empty() const { return size() == 0; }

  // The value under `key`, or null when there is none.
  const Value* find(std::string_view key) const;
  // The value under `key` when it is of that kind, else null (nothing for boolean).
  const String* string(std::string_view key) const;
  const Number* number(std::string_view key) const;
  const Data* data(std::string_view key) const;
  const Array* array(std::string_view key) const;
  const Dictionary* dictionary(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;

  const Entry* begin() const;
  const Entry* end() const;

  // The same keys with equal values, in any order.
  bool operator==(const Dictionary& other) const;

private:
  template <class T>
  const T* typed(std::string_view key, const T* (Value::*as)() const) const;

  std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace cf
