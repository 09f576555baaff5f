// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

// Figures of a rendered drone as a listener judges it: how its level moves (an envelope, and how
// two envelopes or one envelope against itself later agree), whether any stretch of it comes back
// as it was, and where its spectral envelope lies.
namespace figures {

// The level in dB, every `hopSeconds`, of the signal's power smoothed over `smoothSeconds` (a
// centred moving average).
std::vector<double> envelopeDb(const std::vector<float>& x, double rate, double smoothSeconds,
                               double hopSeconds);

// Pearson correlation of two equally long series (the shorter length when they differ).
double pearson(const std::vector<double>& a, const std::vector<double>& b);

// The largest correlation of a series with itself `lag` values later, over lags from..to.
struct Peak {
  double value = -1.0;
  double at = 0.0;  // where, in the unit of the lags given
};
Peak largestAutocorrelation(const std::vector<double>& series, int fromLag, int toLag);

// The signal reduced to about 4.4 kHz (means of ten samples) and compared in windows of
// `windowSeconds`, one every `hopSeconds`, with every stretch of the signal that ended before the
// window began, at every lag: the largest normalised correlation found and how far back it lies
// (seconds).
Peak largestRepetition(const std::vector<float>& x, double rate, double windowSeconds,
                       double hopSeconds);

// The spectral envelope of a mean power spectrum (bins binHz apart) on a grid of spacingHz: the
// level in dB of each band of that width centred on a multiple of it from lowHz to highHz,
// smoothed over three bands. Two tones measured on the grid of the higher one's partials
// compare unshifted, whatever their pitches.
std::vector<double> envelopeDb(const std::vector<double>& spectrum, double binHz,
                               double spacingHz, double lowHz, double highHz);

}  // namespace figures
