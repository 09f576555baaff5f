// SPDX-License-Identifier: ISC
#include "tests/resources/DroneFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "resources/FFT.h"

namespace figures {

// Turns a rendered signal or its power spectrum into dB series and correlation figures. Level
// envelopes go to pearson for comparing two of them, or to largestAutocorrelation, which calls
// pearson on a series and its own shifted copy. largestRepetition works on the samples themselves
// through an FFT instead. The functions keep no state between calls, and the step arguments must
// come to at least one sample, since they advance the loops.
std::vector<double> envelopeDb(const std::vector<float>& x, double rate, double smoothSeconds,
                               double hopSeconds) {
  // Prefix sums of the power, so every window costs two lookups.
  std::vector<double> sum(x.size() + 1, 0.0);
  for (size_t i = 0; i < x.size(); ++i) sum[i + 1] = sum[i] + double(x[i]) * x[i];
  const auto half = static_cast<long>(0.5 * smoothSeconds * rate);
  const auto hop = static_cast<long>(hopSeconds * rate);
  std::vector<double> out;
  // Only windows that fit whole are measured, so the first value belongs to time half, not zero:
  // 10 ms at 44100 Hz gives half = 220, about 5 ms in.
  for (long c = half; c + half <= static_cast<long>(x.size()); c += hop) {
    const double mean = (sum[c + half] - sum[c - half]) / static_cast<double>(2 * half);
    // The floor turns digital silence into -300 dB instead of minus infinity.
    out.push_back(10.0 * std::log10(mean + 1e-30));
  }
  return out;
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n < 2) return 0.0;
  double ma = 0.0, mb = 0.0;
  for (size_t i = 0; i < n; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= static_cast<double>(n);
  mb /= static_cast<double>(n);
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  // A constant series has no variance and counts as uncorrelated.
  return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

Peak largestAutocorrelation(const std::vector<double>& series, int fromLag, int toLag) {
  Peak peak;
  // Stopping short of the end leaves at least three pairs to correlate; if no lag fits, the peak
  // keeps its initial -1.
  for (int lag = fromLag; lag <= toLag && lag < static_cast<int>(series.size()) - 2; ++lag) {
    const std::vector<double> head(series.begin(), series.end() - lag);
    const std::vector<double> tail(series.begin() + lag, series.end());
    const double r = pearson(head, tail);
    if (r > peak.value) peak = {r, static_cast<double>(lag)};
  }
  return peak;
}

Peak largestRepetition(const std::vector<float>& x, double rate, double windowSeconds,
                       double hopSeconds) {
  constexpr size_t kReduce = 10;
  std::vector<double> y(x.size() / kReduce);
  for (size_t i = 0; i < y.size(); ++i) {
    double s = 0.0;
    for (size_t k = 0; k < kReduce; ++k) s += x[i * kReduce + k];
    y[i] = s / kReduce;
  }
  const double reducedRate = rate / kReduce;
  const auto w = static_cast<size_t>(windowSeconds * reducedRate);
  const auto hop = static_cast<size_t>(hopSeconds * reducedRate);
  // Padding by at least w zeros keeps the circular correlation from wrapping round.
  size_t n = 1;
  while (n < y.size() + w) n *= 2;
  const FFT fft(n);
  FFT::Spectrum signal(n);
  for (size_t i = 0; i < y.size(); ++i) signal[i] = y[i];
  fft.forward(signal);
  std::vector<double> energy(y.size() + 1, 0.0);
  for (size_t i = 0; i < y.size(); ++i) energy[i + 1] = energy[i] + y[i] * y[i];

  Peak peak;
  // Two windows per transform: one in the real part, one in the imaginary part; the signal is
  // real, so the two correlations come back in the real and the imaginary part.
  std::vector<size_t> starts;
  // Starting at w leaves room for one whole earlier stretch before the first window.
  for (size_t s = w; s + w <= y.size(); s += hop) starts.push_back(s);
  for (size_t p = 0; p < starts.size(); p += 2) {
    // With an odd count the last window is paired with itself, which only repeats its result.
    const size_t a = starts[p], b = p + 1 < starts.size() ? starts[p + 1] : starts[p];
    FFT::Spectrum z(n);
    for (size_t k = 0; k < w; ++k) z[k] = {y[a + k], y[b + k]};
    fft.forward(z);
    FFT::Spectrum c(n);
    for (size_t k = 0; k < n; ++k) {
      // The modulo maps k = 0 onto itself; the mirrored bin separates the spectra of the two
      // packed real windows.
      const std::complex<double> zk = z[k], zm = std::conj(z[(n - k) % n]);
      const std::complex<double> wa = 0.5 * (zk + zm), wb = (zk - zm) / std::complex<double>(0, 2);
      c[k] = signal[k] * std::conj(wa) + std::complex<double>(0, 1) * signal[k] * std::conj(wb);
    }
    fft.inverse(c);
    for (int which = 0; which < 2; ++which) {
      const size_t start = which == 0 ? a : b;
      const double own = energy[start + w] - energy[start];
      // Here lag is the earlier stretch's start, not a distance; the distance is start - lag,
      // never less than w, so the two cannot overlap.
      for (size_t lag = 0; lag + w <= start; ++lag) {
        const double other = energy[lag + w] - energy[lag];
        // Silent stretches have no defined correlation. No mean is subtracted here, unlike in
        // pearson.
        if (own <= 0.0 || other <= 0.0) continue;
        const double r = (which == 0 ? c[lag].real() : c[lag].imag()) / std::sqrt(own * other);
        if (r > peak.value) peak = {r, static_cast<double>(start - lag) / reducedRate};
      }
    }
  }
  return peak;
}

std::vector<double> envelopeDb(const std::vector<double>& spectrum, double binHz,
                               double spacingHz, double lowHz, double highHz) {
  std::vector<double> bands;
  // Runs one band past highHz so the top one has an upper neighbour: spacing 100 and highHz 500
  // give bands 1 to 6.
  for (int h = 1; (h - 0.5) * spacingHz < highHz + spacingHz; ++h) {
    double sum = 0.0;
    for (size_t k = 0; k < spectrum.size(); ++k) {
      const double at = static_cast<double>(k) * binHz / spacingHz - h;
      // The half-open range puts a bin on a boundary into one band only.
      if (at >= -0.5 && at < 0.5) sum += spectrum[k];
    }
    bands.push_back(10.0 * std::log10(sum + 1e-30));
  }
  std::vector<double> out;
  for (size_t i = 1; i + 1 < bands.size(); ++i) {
    // bands[i] holds multiple i + 1. The first and last bands serve only as neighbours, and the
    // mean is of dB values, not powers.
    const double hz = static_cast<double>(i + 1) * spacingHz;
    if (hz >= lowHz && hz <= highHz) out.push_back((bands[i - 1] + bands[i] + bands[i + 1]) / 3.0);
  }
  return out;
}

}  // namespace figures
