// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <vector>

// Measurements of a generated tone in short windows: its level, its spectral centroid, the
// balance of its upper partials against its lower ones (the buzz), and its strongest partial at
// or above the fifth, each over a Hann window of `windowSeconds` centred on `atSeconds`.
class ToneAnalysis {
public:
  ToneAnalysis(const std::vector<float>& signal, double sampleRate, double fundamentalHz,
               double windowSeconds = 0.186);

  double levelDb(double atSeconds) const;     // RMS in dB of full scale
  double centroidHz(double atSeconds) const;  // over 0.5 f0 ... 20 kHz
  // Energy of partials 10 and up over that of partials 1 to 9, in dB (split at 9.5 f0).
  double buzzIndexDb(double atSeconds) const;
  int strongestUpperPartial(double atSeconds) const;  // partial 5 and up

  // The power spectrum averaged over windows centred from..to every half window, bins binHz()
  // apart, and measures on it: the power of partial h (the bins within half a fundamental of
  // h f0), the power of a band, and the spectral centroid (as centroidHz).
  std::vector<double> meanSpectrum(double from, double to) const;
  double binHz() const;
  double partialPower(const std::vector<double>& spectrum, int h) const;
  double bandPower(const std::vector<double>& spectrum, double lowHz, double highHz) const;
  double centroidHz(const std::vector<double>& spectrum) const;

  // Mean of a measure over window centres from..to in steps of `step` seconds.
  template <class Measure>
  double meanOver(double from, double to, double step, Measure measure) const {
    double sum = 0.0;
    int count = 0;
    for (double t = from; t <= to + 1e-9; t += step, ++count) sum += measure(t);
    return count ? sum / count : 0.0;
  }

private:
  std::vector<double> powerSpectrum(double atSeconds) const;
  // visit(hz, power) for every bin from half the fundamental to 20 kHz.
  template <class Visit>
  void forEachBin(double atSeconds, Visit visit) const;

  std::vector<double> signal_;
  double rate_;
  double f0_;
  size_t window_;
  size_t fftSize_;
};

// Pearson correlation of two signals from..to seconds, both band-limited to lowHz..highHz.
double bandCorrelation(const std::vector<float>& a, const std::vector<float>& b, double rate,
                       double from, double to, double lowHz, double highHz);
