// SPDX-License-Identifier: ISC
#include "resources/Enclosure.h"

#include <cmath>
#include <numbers>

#include "resources/FFT.h"

// Shapes a periodic loop by a product of continuous-time filter factors, applied to its spectrum.
// response multiplies the factors at one frequency, and applyCircular asks it for each bin under
// the limit, so no filter state is carried between calls.
Enclosure::Enclosure(std::vector<Resonance> resonances, double rollOffHz, double highPassHz)
    : resonances_(std::move(resonances)), rollOffHz_(rollOffHz), highPassHz_(highPassHz) {}

std::complex<double> Enclosure::response(double hz) const {
  using C = std::complex<double>;
  const C s(0.0, 2.0 * std::numbers::pi * hz);
  C h = 1.0;
  for (const Resonance& r : resonances_) {
    // (s^2 + s w0 g / q + w0^2) / (s^2 + s w0 / q + w0^2): gain g at w0, 1 far from it.
    const double w0 = 2.0 * std::numbers::pi * r.hz;
    const double g = std::pow(10.0, r.gainDb / 20.0);
    h *= (s * s + s * w0 * g / r.q + w0 * w0) / (s * s + s * w0 / r.q + w0 * w0);
  }
  const double wl = 2.0 * std::numbers::pi * rollOffHz_;
  // First order: 3 dB down at rollOffHz_, then about 6 dB per octave.
  h *= wl / (s + wl);
  const double wh = 2.0 * std::numbers::pi * highPassHz_;
  h *= (s * s) / (s * s + s * wh * std::numbers::sqrt2 + wh * wh);
  return h;
}

void Enclosure::applyCircular(std::vector<double>& loop, double rate, double highestHz) const {
  const size_t n = loop.size();
  FFT fft(n);
  FFT::Spectrum spectrum(loop.begin(), loop.end());
  fft.forward(spectrum);
  // Bins 0 and n / 2 have no mirrored partner, so the loop below leaves them out.
  spectrum[0] = 0.0;
  spectrum[n / 2] = 0.0;
  for (size_t k = 1; k < n / 2; ++k) {
    const double hz = rate * static_cast<double>(k) / static_cast<double>(n);
    const std::complex<double> h = hz < highestHz ? response(hz) : 0.0;
    spectrum[k] *= h;
    // The mirrored bin takes the conjugate, which keeps the inverse real up to rounding. For n =
    // 8, bins 1, 2, 3 pair with 7, 6, 5.
    spectrum[n - k] *= std::conj(h);
  }
  fft.inverse(spectrum);
  for (size_t i = 0; i < n; ++i) loop[i] = spectrum[i].real();
}
