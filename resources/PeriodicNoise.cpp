// SPDX-License-Identifier: ISC
#include "resources/PeriodicNoise.h"

#include <cmath>

#include "resources/FFT.h"

// Fills the spectrum from low to high frequency, two Gaussian draws per bin, so an equal generator
// state reproduces the loop.
std::vector<double> periodicNoise(const LoopGrid& grid, Random& random,
                                  const std::function<double(double hz)>& shape) {
  const size_t n = grid.frames;
  FFT::Spectrum spectrum(n);
  // Bins 0 and n / 2 are skipped, being their own mirrors: for n = 8, bins 1 to 3 fill 7 to 5.
  for (size_t k = 1; k < n / 2; ++k) {
    const double re = random.gaussian(), im = random.gaussian();
    const std::complex<double> v =
        shape(grid.frequencyOf(static_cast<uint32_t>(k))) * std::complex<double>(re, im);
    spectrum[k] = v;
    spectrum[n - k] = std::conj(v);  // a real signal
  }
  FFT(n).inverse(spectrum);
  std::vector<double> out(n);
  double power = 0.0;
  for (size_t i = 0; i < n; ++i) {
    out[i] = spectrum[i].real();
    power += out[i] * out[i];
  }
  // An all-zero shape leaves no power; scale 0 then avoids dividing by zero.
  const double scale = power > 0.0 ? std::sqrt(static_cast<double>(n) / power) : 0.0;
  for (double& v : out) v *= scale;
  return out;
}
