// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace cf {

// An immutable block of bytes. Copies share the bytes.
class Data {
public:
  Data() = default;  // empty
  explicit Data(std::vector<uint8_t> bytes);
  Data(const void* bytes, size_t size);  // a copy of `size` bytes; null with size 0 is empty

  const uint8_t* bytes() const { return bytes_ ? bytes_->data() : nullptr; }
  size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }

  bool operator==(const Data& other) const;

private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace cf
