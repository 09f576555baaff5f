// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

// Halves the sample rate of an oversampled signal: a linear-phase low-pass (Kaiser-windowed
// sinc, cut-off at a quarter of the input rate, flat to 0.43 of the output rate and more than
// 100 dB down from 0.57 of it), then every second sample.
class Decimator {
public:
  Decimator();

  // Output sample m is the filter centred on input sample 2m, so the output keeps the input's
  // timing; outside the input the signal counts as zero.
  std::vector<double> process(const std::vector<double>& input) const;

  // Gain at a frequency given as a fraction of the input rate (0 ... 0.5).
  double gainDb(double fractionOfInputRate) const;

  const std::vector<double>& taps() const { return taps_; }

private:
  std::vector<double> taps_;  // odd count, symmetric about the middle
};
