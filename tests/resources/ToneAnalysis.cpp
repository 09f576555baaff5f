#include "ToneAnalysis.h"

#include <cmath>
#include <numbers>

#include "FFT.h"

ToneAnalysis::ToneAnalysis(const std::vector<float>& signal, double sampleRate,
                           double fundamentalHz, double windowSeconds)
    : signal_(signal.begin(), signal.end()),
      rate_(sampleRate),
      f0_(fundamentalHz),
      window_(static_cast<size_t>(windowSeconds * sampleRate)) {
  fftSize_ = 1;
  while (fftSize_ < window_) fftSize_ *= 2;
}

std::vector<double> ToneAnalysis::powerSpectrum(double atSeconds) const {
  const long centre = std::lround(atSeconds * rate_);
  const long first = centre - static_cast<long>(window_ / 2);
  FFT::Spectrum s(fftSize_);
  for (size_t i = 0; i < window_; ++i) {
    const long n = first + static_cast<long>(i);
    if (n < 0 || n >= static_cast<long>(signal_.size())) continue;
    const double w = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                           static_cast<double>(window_ - 1)));
    s[i] = w * signal_[static_cast<size_t>(n)];
  }
  FFT(fftSize_).forward(s);
  std::vector<double> power(fftSize_ / 2);
  for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(s[k]);
  return power;
}

double ToneAnalysis::levelDb(double atSeconds) const {
  const long centre = std::lround(atSeconds * rate_);
  const long first = centre - static_cast<long>(window_ / 2);
  double sum = 0.0;
  for (size_t i = 0; i < window_; ++i) {
    const long n = first + static_cast<long>(i);
    if (n >= 0 && n < static_cast<long>(signal_.size())) {
      sum += signal_[static_cast<size_t>(n)] * signal_[static_cast<size_t>(n)];
    }
  }
  return 10.0 * std::log10(sum / static_cast<double>(window_) + 1e-30);
}

template <class Visit>
void ToneAnalysis::forEachBin(double atSeconds, Visit visit) const {
  const std::vector<double> p = powerSpectrum(atSeconds);
  const double bin = rate_ / static_cast<double>(fftSize_);
  for (size_t k = 0; k < p.size(); ++k) {
    const double f = static_cast<double>(k) * bin;
    if (f >= 0.5 * f0_ && f <= 20000.0) visit(f, p[k]);
  }
}

double ToneAnalysis::centroidHz(double atSeconds) const {
  double weighted = 0.0, total = 0.0;
  forEachBin(atSeconds, [&](double f, double power) {
    weighted += f * power;
    total += power;
  });
  return total > 0.0 ? weighted / total : 0.0;
}

double ToneAnalysis::buzzIndexDb(double atSeconds) const {
  double low = 0.0, high = 0.0;
  forEachBin(atSeconds, [&](double f, double power) { (f < 9.5 * f0_ ? low : high) += power; });
  return 10.0 * std::log10((high + 1e-30) / (low + 1e-30));
}

int ToneAnalysis::strongestUpperPartial(double atSeconds) const {
  // Energy per partial: the bins within half a fundamental of it.
  std::vector<double> partials;
  forEachBin(atSeconds, [&](double f, double power) {
    const auto h = static_cast<size_t>(std::lround(f / f0_));
    if (partials.size() <= h) partials.resize(h + 1, 0.0);
    partials[h] += power;
  });
  int best = 5;
  for (size_t h = 5; h < partials.size(); ++h) {
    if (partials[h] > partials[static_cast<size_t>(best)]) best = static_cast<int>(h);
  }
  return best;
}
