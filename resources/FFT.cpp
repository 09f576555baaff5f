// SPDX-License-Identifier: ISC
#include "resources/FFT.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

// Computes a radix-2 transform in place, using tables prepared once for a single length. transform
// reorders the data by reversed bits, then merges neighbouring short transforms, doubling their
// length until one covers everything. forward and inverse share it, the inverse conjugating the
// twiddles and scaling by 1/N afterwards.
FFT::FFT(size_t n) : n_(n) {
  if (!isPowerOfTwo(n)) throw std::invalid_argument("FFT length must be a power of two");
  twiddles_.resize(n / 2);
  for (size_t k = 0; k < n / 2; ++k) {
    const double a = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    twiddles_[k] = {std::cos(a), std::sin(a)};
  }
  bitReversed_.resize(n);
  size_t bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  for (size_t i = 0; i < n; ++i) {
    size_t r = 0;
    // With n = 8, index 1 (001) maps to 4 (100) and 3 (011) to 6 (110).
    for (size_t b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    bitReversed_[i] = r;
  }
}

void FFT::forward(Spectrum& data) const { transform(data, false); }

void FFT::inverse(Spectrum& data) const {
  transform(data, true);
  const double scale = 1.0 / static_cast<double>(n_);
  for (auto& v : data) v *= scale;
}

void FFT::transform(Spectrum& data, bool inverse) const {
  if (data.size() != n_) throw std::invalid_argument("FFT data has the wrong length");
  for (size_t i = 0; i < n_; ++i) {
    // Reversal is its own inverse, so without this test each pair would be swapped twice and end
    // up unmoved.
    if (i < bitReversed_[i]) std::swap(data[i], data[bitReversed_[i]]);
  }
  for (size_t half = 1; half < n_; half *= 2) {
    // Shorter stages reuse the full-length table by skipping through it: for n = 8 the strides are
    // 4, 2, 1.
    const size_t stride = n_ / (2 * half);
    for (size_t start = 0; start < n_; start += 2 * half) {
      for (size_t j = 0; j < half; ++j) {
        std::complex<double> w = twiddles_[j * stride];
        if (inverse) w = std::conj(w);
        const std::complex<double> t = w * data[start + j + half];
        // This must come before the next line, which overwrites the upper input.
        data[start + j + half] = data[start + j] - t;
        data[start + j] += t;
      }
    }
  }
}
