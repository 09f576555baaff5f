// SPDX-License-Identifier: ISC
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

// Complex discrete Fourier transform of a power-of-two length, in place. The loop-grid synthesis
// uses it for periodic noise and circular filtering, the analysis for spectra.
class FFT {
public:
  using Spectrum = std::vector<std::complex<double>>;

  // n must be a power of two, at least 1.
  explicit FFT(size_t n);

  size_t size() const { return n_; }

  // X[k] = sum_n x[n] e^{-2 pi i k n / N}.
  void forward(Spectrum& data) const;
  // x[n] = (1/N) sum_k X[k] e^{+2 pi i k n / N}, so inverse(forward(x)) = x.
  void inverse(Spectrum& data) const;

  static bool isPowerOfTwo(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

private:
  void transform(Spectrum& data, bool inverse) const;

  size_t n_;
  std::vector<std::complex<double>> twiddles_;  // e^{-2 pi i k / N}, k < N/2
  std::vector<size_t> bitReversed_;
};
