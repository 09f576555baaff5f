// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

// The frequency of the strongest spectral line between lowHz and highHz in a signal (Hann
// window): located on a zero-padded FFT, then refined on the window's transform itself, so the
// estimate of a steady or slowly decaying line is good to a small fraction of a cent.
double spectralPeakHz(const std::vector<double>& signal, double sampleRate, double lowHz,
                      double highHz);
