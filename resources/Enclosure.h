// SPDX-License-Identifier: ISC
#pragma once

#include <complex>
#include <vector>

// The box around the reeds: a few resonances that colour the tone, a gentle roll-off of the
// highest partials, and a high-pass below the reeds' range. Applied to a loop as circular
// convolution (by its spectrum), so the filtered loop still joins its own start seamlessly.
class Enclosure {
public:
  struct Resonance {
    double hz, q, gainDb;
  };

  Enclosure(std::vector<Resonance> resonances, double rollOffHz, double highPassHz);

  std::complex<double> response(double hz) const;

  // Filters one loop in place (its length a power of two) and removes everything at and above
  // highestHz, and the mean.
  void applyCircular(std::vector<double>& loop, double rate, double highestHz) const;

private:
  std::vector<Resonance> resonances_;
  double rollOffHz_;
  double highPassHz_;
};
