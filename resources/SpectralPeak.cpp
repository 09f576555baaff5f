// SPDX-License-Identifier: ISC
#include "resources/SpectralPeak.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "resources/FFT.h"

namespace {

// Finds the strongest frequency in a band in two stages. A padded FFT of the windowed signal picks
// the largest bin, then a golden-section search evaluates the transform of that same windowed
// signal between bins, through magnitudeAt(), until the bracket is negligible.
constexpr double pi = std::numbers::pi;

// |sum w[n] x[n] e^{-i 2 pi f n / rate}|, evaluated directly.
double magnitudeAt(const std::vector<double>& windowed, double hz, double rate) {
  const std::complex<double> step = std::polar(1.0, -2.0 * pi * hz / rate);
  std::complex<double> rot = 1.0, acc = 0.0;
  for (size_t n = 0; n < windowed.size(); ++n) {
    acc += windowed[n] * rot;
    rot *= step;
    if ((n & 1023) == 1023) rot /= std::abs(rot);  // keep the rotation on the unit circle
  }
  return std::abs(acc);
}

}  // namespace

double spectralPeakHz(const std::vector<double>& signal, double rate, double lowHz, double highHz) {
  const size_t n = signal.size();
  // The window divides by n - 1, so a single sample cannot be handled.
  if (n < 2) return 0.0;
  std::vector<double> windowed(n);
  for (size_t i = 0; i < n; ++i) {
    windowed[i] = signal[i] * 0.5 *
                  (1.0 - std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(n - 1)));
  }
  // 1000 samples give 4096 points. Bins at most a quarter of rate / n apart put many of them
  // across the window's main lobe, so the maximum lies close to the best bin.
  size_t size = 1;
  while (size < 4 * n) size *= 2;
  FFT fft(size);
  FFT::Spectrum spectrum(size);
  for (size_t i = 0; i < n; ++i) spectrum[i] = windowed[i];
  fft.forward(spectrum);
  const double binHz = rate / static_cast<double>(size);
  // Bin 0 and the Nyquist bin are left out, whatever band is asked for.
  const auto first = static_cast<size_t>(std::max(1.0, std::floor(lowHz / binHz)));
  const auto last =
      static_cast<size_t>(std::min(std::ceil(highHz / binHz), static_cast<double>(size / 2 - 1)));
  size_t best = first;
  for (size_t k = first; k <= last; ++k) {
    if (std::abs(spectrum[k]) > std::abs(spectrum[best])) best = k;
  }
  // Golden-section search for the maximum of the transform within one bin either side.
  constexpr double g = 0.6180339887498949;
  double a = (static_cast<double>(best) - 1.0) * binHz;
  double b = (static_cast<double>(best) + 1.0) * binHz;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = magnitudeAt(windowed, c, rate), fd = magnitudeAt(windowed, d, rate);
  // The larger inner value tells which outer part to drop. Since g x g = 1 - g, the surviving
  // inner point falls where the next pass needs it, so each pass costs one new sum over the
  // signal; shrinking from 2 bins to 1e-7 takes about 35. It relies on a single maximum inside the
  // bracket.
  while (b - a > 1e-7 * binHz) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = magnitudeAt(windowed, c, rate);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = magnitudeAt(windowed, d, rate);
    }
  }
  return 0.5 * (a + b);
}
