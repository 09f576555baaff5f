// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

// Builds the bytes of a test file field by field.
class ByteWriter {
public:
  ByteWriter& text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  ByteWriter& raw(std::initializer_list<uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  ByteWriter& append(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  ByteWriter& zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  ByteWriter& u16le(uint32_t v) { return le(v, 2); }
  ByteWriter& u24le(uint32_t v) { return le(v, 3); }
  ByteWriter& u32le(uint32_t v) { return le(v, 4); }
  ByteWriter& u16be(uint32_t v) { return be(v, 2); }
  ByteWriter& u24be(uint32_t v) { return be(v, 3); }
  ByteWriter& u32be(uint32_t v) { return be(v, 4); }

  // Each step takes the next higher byte, so 0x1234 with n = 2 gives 34 12, and bytes above the
  // first n are dropped. Keep n at 4 or less: shifting 32 bits by 32 is undefined.
  ByteWriter& le(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // Counts down so the highest of the n bytes goes first: 0x1234 with n = 3 gives 00 12 34.
  ByteWriter& be(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }

  // Writes the bytes to `path`; true on success.
  bool save(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; its result counts because
    // buffered bytes may fail only when flushed.
    return std::fclose(f) == 0 && ok;
  }

  std::vector<uint8_t> bytes;
};

}  // namespace fixtures
