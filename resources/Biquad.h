// SPDX-License-Identifier: ISC
#pragma once

#include <complex>
#include <vector>

// A second-order IIR section, b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2, with the
// usual audio designs (bilinear transform with prewarping).
class Biquad {
public:
  static Biquad highPass(double hz, double q, double sampleRate);
  static Biquad lowPass(double hz, double q, double sampleRate);
  // A resonance of `gainDb` at hz, bandwidth hz / q, unity gain away from it.
  static Biquad peak(double hz, double q, double gainDb, double sampleRate);
  // A step of `gainDb` below hz (low shelf) or above it (high shelf), unity gain on the other
  // side, half the step at hz; q 0.71 gives the steepest slope without overshoot.
  static Biquad lowShelf(double hz, double q, double gainDb, double sampleRate);
  static Biquad highShelf(double hz, double q, double gainDb, double sampleRate);

  // Filters in place, starting from rest.
  void process(std::vector<double>& signal) const;

  std::complex<double> response(double hz, double sampleRate) const;

private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

  double b0_, b1_, b2_, a1_, a2_;
};
