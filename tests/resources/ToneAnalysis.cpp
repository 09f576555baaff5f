// SPDX-License-Identifier: ISC
#include "tests/resources/ToneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "resources/FFT.h"

// Measures a tone by cutting a window around a given time and summing its samples or its spectral
// power. The single-time spectral measures reach powerSpectrum through forEachBin, while
// meanSpectrum averages several spectra for the caller to hand back to the band, partial and
// centroid measures. Spectra are not normalised, so their powers have meaning only relative to
// others from the same window and transform size. The signal is copied at construction, so the
// caller's vector need not outlive the object. bandCorrelation stands apart and transforms its
// whole time span at once.
ToneAnalysis::ToneAnalysis(const std::vector<float>& signal, double sampleRate,
                           double fundamentalHz, double windowSeconds)
    : signal_(signal.begin(), signal.end()),
      rate_(sampleRate),
      f0_(fundamentalHz),
      window_(static_cast<size_t>(windowSeconds * sampleRate)) {
  // The transform needs a power of two, so the window is zero-padded: 0.186 s at 44.1 kHz is 8202
  // samples in a transform of 16384.
  fftSize_ = 1;
  while (fftSize_ < window_) fftSize_ *= 2;
}

std::vector<double> ToneAnalysis::powerSpectrum(double atSeconds) const {
  const long centre = std::lround(atSeconds * rate_);
  // Signed arithmetic is needed because a window centred near time 0 starts before the signal.
  const long first = centre - static_cast<long>(window_ / 2);
  FFT::Spectrum s(fftSize_);
  for (size_t i = 0; i < window_; ++i) {
    const long n = first + static_cast<long>(i);
    // Samples outside the signal stay zero, so times near either end are allowed.
    if (n < 0 || n >= static_cast<long>(signal_.size())) continue;
    // The weight is 0 at both ends and 1 in the middle; the division requires a window of at least
    // two samples.
    const double w = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                           static_cast<double>(window_ - 1)));
    s[i] = w * signal_[static_cast<size_t>(n)];
  }
  FFT(fftSize_).forward(s);
  // A real signal's upper half only mirrors this one.
  std::vector<double> power(fftSize_ / 2);
  for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(s[k]);
  return power;
}

// Samples are weighted equally here, without the taper of powerSpectrum. The sum is divided by the
// full window even where it overhangs the signal, so a steady tone reads about 3 dB lower at its
// very start.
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
  // The small term makes silence read -300 dB instead of minus infinity.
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

std::vector<double> ToneAnalysis::meanSpectrum(double from, double to) const {
  std::vector<double> sum(fftSize_ / 2, 0.0);
  const double step = 0.5 * static_cast<double>(window_) / rate_;
  int count = 0;
  // The 1e-9 keeps the last window when rounding has pushed t just past the end.
  for (double t = from; t <= to + 1e-9; t += step, ++count) {
    const std::vector<double> p = powerSpectrum(t);
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += p[k];
  }
  // With from beyond to no window is taken, and the result is all zeros rather than 0/0.
  for (double& v : sum) v /= std::max(count, 1);
  return sum;
}

double ToneAnalysis::binHz() const { return rate_ / static_cast<double>(fftSize_); }

double ToneAnalysis::bandPower(const std::vector<double>& spectrum, double lowHz,
                               double highHz) const {
  double sum = 0.0;
  for (size_t k = 0; k < spectrum.size(); ++k) {
    const double f = static_cast<double>(k) * binHz();
    // The upper edge is excluded, so adjoining bands, such as neighbouring partials, never count a
    // bin twice.
    if (f >= lowHz && f < highHz) sum += spectrum[k];
  }
  return sum;
}

double ToneAnalysis::partialPower(const std::vector<double>& spectrum, int h) const {
  return bandPower(spectrum, (h - 0.5) * f0_, (h + 0.5) * f0_);
}

double ToneAnalysis::centroidHz(const std::vector<double>& spectrum) const {
  double weighted = 0.0, total = 0.0;
  for (size_t k = 0; k < spectrum.size(); ++k) {
    const double f = static_cast<double>(k) * binHz();
    if (f < 0.5 * f0_ || f > 20000.0) continue;
    weighted += f * spectrum[k];
    total += spectrum[k];
  }
  return total > 0.0 ? weighted / total : 0.0;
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
  // Both sums are filled in one pass, the conditional choosing which one receives the bin.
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
  // Ties and silence keep the lowest candidate. If no bin reaches partial 5 the loop does not run,
  // so the missing entry is not read.
  int best = 5;
  for (size_t h = 5; h < partials.size(); ++h) {
    if (partials[h] > partials[static_cast<size_t>(best)]) best = static_cast<int>(h);
  }
  return best;
}

double bandCorrelation(const std::vector<float>& a, const std::vector<float>& b, double rate,
                       double from, double to, double lowHz, double highHz) {
  const auto first = static_cast<size_t>(from * rate);
  // The span is cut to the shorter signal; a start beyond its end gives a count of 0 and a result
  // of 0.
  const size_t count = std::min(static_cast<size_t>((to - from) * rate),
                                std::min(a.size(), b.size()) - std::min(first, a.size()));
  size_t size = 1;
  while (size < count) size *= 2;
  const FFT fft(size);
  auto band = [&](const std::vector<float>& x) {
    FFT::Spectrum s(size);
    for (size_t i = 0; i < count; ++i) s[i] = x[first + i];
    fft.forward(s);
    for (size_t k = 0; k < size; ++k) {
      // Bins above the middle hold negative frequencies. Folding them makes each mirrored pair
      // pass or vanish together, which keeps the filtered signal real.
      const double f =
          rate * static_cast<double>(std::min(k, size - k)) / static_cast<double>(size);
      if (f < lowHz || f > highHz) s[k] = 0.0;
    }
    fft.inverse(s);
    return s;
  };
  const FFT::Spectrum x = band(a), y = band(b);
  double xy = 0.0, xx = 0.0, yy = 0.0;
  // The padding is left out of the sums. No mean is subtracted here; a lowHz above 0 has already
  // cleared bin 0.
  for (size_t i = 0; i < count; ++i) {
    xy += x[i].real() * y[i].real();
    xx += x[i].real() * x[i].real();
    yy += y[i].real() * y[i].real();
  }
  return xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
}
