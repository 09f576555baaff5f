// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace cf {

class Value;

// An immutable sequence of property-list values. Copies share the values.
class Array {
public:
  Array() = default;  // empty
  explicit Array(std::vector<Value> values);

  size_t size() const;
  bool empty() const { return size() == 0; }
  // The value at `index`, or null past the end.
  const Value* at(size_t index) const;

  const Value* begin() const;
  const Value* end() const;

  bool operator==(const Array& other) const;

private:
  std::shared_ptr<const std::vector<Value>> values_;
};

}  // namespace cf
