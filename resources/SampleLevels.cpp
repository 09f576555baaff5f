// SPDX-License-Identifier: ISC
#include "resources/SampleLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sets a sample's level with one gain for both channels, which keeps their balance. The peak and
// RMS are measured over both channels together, the gain is derived from them, and scale() applies
// it in place.
double peakOf(const StereoSample& sample) {
  double peak = 0.0;
  for (const auto* channel : {&sample.left, &sample.right}) {
    for (double v : *channel) peak = std::max(peak, std::abs(v));
  }
  return peak;
}

void scale(StereoSample& sample, double gain) {
  constexpr double tiniest = std::numeric_limits<float>::min();
  for (auto* channel : {&sample.left, &sample.right}) {
    for (double& v : *channel) {
      v *= gain;
      if (std::abs(v) < tiniest) v = 0.0;
    }
  }
}

}  // namespace

void normalisePeak(StereoSample& sample, double peakDb) {
  const double peak = peakOf(sample);
  // A silent sample gets gain 0, avoiding a division by zero.
  scale(sample, peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0);
}

void normaliseRms(StereoSample& sample, double rmsDb, double peakDb) {
  double energy = 0.0;
  for (const auto* channel : {&sample.left, &sample.right}) {
    for (double v : *channel) energy += v * v;
  }
  // The divisor counts both channels and is at least 1, so an empty sample yields 0.
  const double rms = std::sqrt(energy / std::max(1.0, 2.0 * static_cast<double>(sample.frames())));
  const double peak = peakOf(sample);
  if (rms <= 0.0) return scale(sample, 0.0);
  // With RMS 0.1, peak 0.8 and targets of -12 and -1 dB, the gains are 2.51 and 1.11; the smaller
  // wins.
  const double gain =
      std::min(std::pow(10.0, rmsDb / 20.0) / rms, std::pow(10.0, peakDb / 20.0) / peak);
  scale(sample, gain);
}
