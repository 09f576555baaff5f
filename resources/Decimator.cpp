// SPDX-License-Identifier: ISC
#include "resources/Decimator.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// Builds a symmetric low-pass once, in the constructor, and applies it while halving the rate.
// process evaluates the filter only at the samples it keeps, and gainDb measures the same taps, so
// the gain it reports is that of the filter in use.
constexpr int kHalfLength = 60;       // taps on each side of the centre
constexpr double kKaiserBeta = 10.5;  // about 105 dB stop-band attenuation

// Sums the power series of the Bessel function I0, getting each term from the last: for x = 2 they
// run 1, 1, 0.25. It stops once a term is too small to change the sum.
double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 60; ++k) {
    const double f = x / (2.0 * k);
    term *= f * f;
    sum += term;
    if (term < 1e-17 * sum) break;
  }
  return sum;
}

}  // namespace

Decimator::Decimator() {
  constexpr double pi = std::numbers::pi;
  taps_.resize(2 * kHalfLength + 1);
  const double norm = besselI0(kKaiserBeta);
  double sum = 0.0;
  for (int j = -kHalfLength; j <= kHalfLength; ++j) {
    const double r = static_cast<double>(j) / kHalfLength;
    const double window = besselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / norm;
    // Cut-off at 1/4 of the input rate: the half-band sinc, zero at every even j but 0.
    const double sinc = j == 0 ? 0.5 : std::sin(0.5 * pi * j) / (pi * j);
    taps_[j + kHalfLength] = sinc * window;
    sum += taps_[j + kHalfLength];
  }
  for (double& t : taps_) t /= sum;  // unity gain at DC
}

std::vector<double> Decimator::process(const std::vector<double>& input) const {
  const long n = static_cast<long>(input.size());
  // Rounds up, so five input samples give three outputs, centred on 0, 2 and 4; empty input gives
  // empty output.
  std::vector<double> out(static_cast<size_t>((n + 1) / 2));
  for (long m = 0; m < static_cast<long>(out.size()); ++m) {
    const long centre = 2 * m;
    double acc = 0.0;
    for (long j = -kHalfLength; j <= kHalfLength; ++j) {
      const long i = centre - j;
      // Taps beyond either end are skipped without rescaling the rest, so a steady signal fades
      // within 60 input samples of its ends.
      if (i >= 0 && i < n)
        acc += taps_[static_cast<size_t>(j + kHalfLength)] * input[static_cast<size_t>(i)];
    }
    out[static_cast<size_t>(m)] = acc;
  }
  return out;
}

double Decimator::gainDb(double fraction) const {
  std::complex<double> h = 0.0;
  for (size_t j = 0; j < taps_.size(); ++j) {
    h += taps_[j] * std::polar(1.0, -2.0 * std::numbers::pi * fraction * static_cast<double>(j));
  }
  return 20.0 * std::log10(std::abs(h));
}
