// SPDX-License-Identifier: ISC
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

// FNV-1a over the bits of rendered samples, added block by block or channel by channel: renders
// that must keep their exact bits are compared with a value recorded once.
namespace fixtures {

struct SampleChecksum {
  uint64_t value = 1469598103934665603ull;

  void add(const float* x, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const auto bits = std::bit_cast<uint32_t>(x[i]);
      for (int b = 0; b < 4; ++b) {
        value ^= (bits >> (8 * b)) & 0xFFu;
        value *= 1099511628211ull;
      }
    }
  }
  void add(const std::vector<float>& x) { add(x.data(), x.size()); }
};

// Both channels, the left first.
inline uint64_t checksumOf(const std::vector<float>& left, const std::vector<float>& right) {
  SampleChecksum sum;
  sum.add(left);
  sum.add(right);
  return sum.value;
}

}  // namespace fixtures
