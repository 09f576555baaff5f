// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/Data.h"

#include <algorithm>

namespace cf {

// Copies or takes over bytes into a shared constant vector, which copies of a Data then share.
Data::Data(std::vector<uint8_t> bytes)
    : bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}

Data::Data(const void* bytes, size_t size) {
  // Leaves bytes_ unset, so the pointer is not read and bytes() returns null.
  if (size == 0) return;
  const auto* first = static_cast<const uint8_t*>(bytes);
  bytes_ = std::make_shared<const std::vector<uint8_t>>(first, first + size);
}

bool Data::operator==(const Data& other) const {
  return size() == other.size() && std::equal(bytes(), bytes() + size(), other.bytes());
}

}  // namespace cf
