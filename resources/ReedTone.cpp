// SPDX-License-Identifier: ISC
#include "resources/ReedTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Turns a reed's voicing into one loop of sound by additive synthesis. The constructor samples
// opening() over one swing at the two ends of the pressure range, takes the harmonics of each by a
// direct Fourier sum and stores them as a line in pressure: mean_ plus pressure times slope_.
// render() evaluates that line at each sample, with phaseAt() giving the angle, so the slot's
// shape is not computed again while rendering.
constexpr double pi = std::numbers::pi;
constexpr int kPeriodPoints = 4096;  // samples of one swing for the harmonic analysis
}  // namespace

ReedTone::ReedTone(const Voicing& voicing, int harmonics) : voicing_(voicing) {
  // The radiated harmonics, i h times those of the flow, at the two ends of the pressure range.
  auto spectrum = [&](double pressure) {
    std::vector<std::complex<double>> c(static_cast<size_t>(harmonics));
    std::vector<double> flow(kPeriodPoints);
    for (int m = 0; m < kPeriodPoints; ++m) flow[m] = opening(double(m) / kPeriodPoints, pressure);
    for (int h = 1; h <= harmonics; ++h) {
      std::complex<double> sum = 0.0;
      for (int m = 0; m < kPeriodPoints; ++m) {
        const int turn = (h * m) % kPeriodPoints;  // exact, so every harmonic sees the same grid
        sum += flow[m] * std::polar(1.0, -2.0 * pi * turn / kPeriodPoints);
      }
      // The factor i h differentiates by phase; 2 / kPeriodPoints makes c the amplitude for which
      // Re(c z^h) is the harmonic, the form render() sums.
      c[static_cast<size_t>(h - 1)] = std::complex<double>(0.0, h) * sum * (2.0 / kPeriodPoints);
    }
    return c;
  };
  const auto high = spectrum(1.0), low = spectrum(-1.0);
  double power = 0.0;
  for (int h = 0; h < harmonics; ++h) {
    // The line meets both analysed spectra: mean + slope at pressure 1, mean - slope at -1.
    mean_.push_back(0.5 * (high[h] + low[h]));
    slope_.push_back(0.5 * (high[h] - low[h]));
    power += 0.5 * std::norm(mean_.back());
  }
  // Half the sum of squared magnitudes is the mean square over a cycle. slope_ takes the same
  // factor to keep its proportion to mean_; zero power gives silence instead of a division by
  // zero.
  const double scale = power > 0.0 ? 1.0 / std::sqrt(power) : 0.0;
  for (int h = 0; h < harmonics; ++h) {
    mean_[h] *= scale;
    slope_[h] *= scale;
  }
}

double ReedTone::opening(double phase, double pressure) const {
  const double x = std::cos(2.0 * pi * phase);
  const double shift = voicing_.pressureOpens * pressure;
  const auto edge = [this](double e) {
    if (voicing_.pulseScale == 1.0) return e;
    // Capped at pi, since the cosine rises again beyond it and would narrow the opening.
    const double angle = std::acos(std::clamp(e, -1.0, 1.0)) * voicing_.pulseScale;
    return std::cos(std::min(pi, angle));
  };
  // With the default voicing at pressure 1 the edges are 0.50 and 0.75: phase 0 gives 1 - 0.50 =
  // 0.50, phase 0.5 gives 0.30 x (1 - 0.75) = 0.075.
  const double front = x - edge(voicing_.openAt - shift);
  const double back = -x - edge(voicing_.backOpenAt - shift);
  double a = 0.0;
  if (front > 0.0) a += std::pow(front, voicing_.exponent);
  if (back > 0.0) a += voicing_.backShare * std::pow(back, voicing_.exponent);
  return a;
}

std::vector<double> ReedTone::render(const LoopGrid& grid, const Bellows::Curve& bellows,
                                     uint32_t cycles, double pitchFollow, double levelFollow,
                                     double offset) const {
  std::vector<double> out(grid.frames);
  const size_t harmonics = mean_.size();
  for (uint32_t n = 0; n < grid.frames; ++n) {
    const double p = bellows.pressure[n];
    const double phase = phaseAt(grid, bellows, cycles, pitchFollow, offset, n);
    const double zr = std::cos(2.0 * pi * phase), zi = std::sin(2.0 * pi * phase);
    double wr = zr, wi = zi, atMean = 0.0, perPressure = 0.0;
    // w holds z^(h+1), advanced by one complex multiplication, so each sample needs a single
    // cosine and sine however many harmonics there are.
    for (size_t h = 0; h < harmonics; ++h) {
      atMean += mean_[h].real() * wr - mean_[h].imag() * wi;
      perPressure += slope_[h].real() * wr - slope_[h].imag() * wi;
      const double r = wr * zr - wi * zi;
      wi = wr * zi + wi * zr;
      wr = r;
    }
    out[n] = (1.0 + levelFollow * p) * (atMean + p * perPressure);
  }
  return out;
}
