// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/Array.h"

#include <algorithm>

#include "platform/corefoundation/cf/Value.h"

namespace cf {

// Holds the values in one shared constant vector, so copying an Array copies only a pointer; a
// default-made Array has no vector, which size() and begin() treat as empty.
Array::Array(std::vector<Value> values)
    : values_(std::make_shared<const std::vector<Value>>(std::move(values))) {}

size_t Array::size() const { return values_ ? values_->size() : 0; }

const Value* Array::at(size_t index) const {
  return index < size() ? &(*values_)[index] : nullptr;
}

const Value* Array::begin() const { return values_ ? values_->data() : nullptr; }
// Without a vector this is null plus 0, which C++ defines as null, so loops run zero times.
const Value* Array::end() const { return begin() + size(); }

bool Array::operator==(const Array& other) const {
  return size() == other.size() && std::equal(begin(), end(), other.begin());
}

}  // namespace cf
