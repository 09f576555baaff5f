// SPDX-License-Identifier: ISC
#include "engine/SaFinder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sa_finder {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLowestHz = 60.0;    // below a bass singer's mandra Pa
constexpr double kHighestHz = 1100.0;  // above a soprano's taar Sa
constexpr double kFrameSeconds = 0.010;
constexpr double kWindowSeconds = 0.030;
// A frame is periodic when its normalised difference dips below this.
constexpr double kPeriodicDip = 0.2;
// Steady: the pitch of this many frames running stays within this range.
constexpr int kSteadyFrames = 19;
constexpr double kSteadyRangeCents = 80.0;
// Less steady pitch than this (seconds) is no clear Sa.
constexpr double kLeastSteadySeconds = 1.0;
constexpr int kBins = 1200;  // one a cent
constexpr double kSmoothingCents = 12.0;
constexpr double kFifthCents = 702.0;
constexpr double kFifthWeight = 0.5;
// The winning note must hold this much more than an even spread would.
constexpr double kLeastProminence = 4.0;

// The input decimated to about 16 kHz or less, low-passed before: the pitch needs no more.
std::vector<float> decimated(std::span<const float> samples, double rate, double& newRate) {
  const int factor = std::max(1, static_cast<int>(rate / 16000.0));
  newRate = rate / factor;
  if (factor == 1) return {samples.begin(), samples.end()};
  // A Hann-windowed sinc cutting at 0.9 of the new rate's Nyquist frequency.
  const int half = 8 * factor;
  std::vector<double> taps(static_cast<size_t>(2 * half + 1));
  const double cutoff = 0.45 / factor;  // cycles per input sample
  double sum = 0.0;
  for (int k = -half; k <= half; ++k) {
    const double sinc = k == 0 ? 2.0 * cutoff : std::sin(2.0 * kPi * cutoff * k) / (kPi * k);
    const double window = 0.5 + 0.5 * std::cos(kPi * k / (half + 1));
    taps[static_cast<size_t>(k + half)] = sinc * window;
    sum += sinc * window;
  }
  for (double& t : taps) t /= sum;
  std::vector<float> out;
  out.reserve(samples.size() / static_cast<size_t>(factor) + 1);
  const auto n = static_cast<std::ptrdiff_t>(samples.size());
  for (std::ptrdiff_t at = 0; at < n; at += factor) {
    double acc = 0.0;
    for (int k = -half; k <= half; ++k) {
      const std::ptrdiff_t i = at + k;
      if (i >= 0 && i < n)
        acc += taps[static_cast<size_t>(k + half)] * samples[static_cast<size_t>(i)];
    }
    out.push_back(static_cast<float>(acc));
  }
  return out;
}

// The pitch of each frame in cents above MIDI note 0 (8.18 Hz), or NaN where it has none: the
// cumulative-mean-normalised difference function's first clear dip within the pitch range,
// refined between lags by a parabola.
std::vector<double> pitchTrack(const std::vector<float>& x, double rate) {
  const auto hop = static_cast<size_t>(std::lround(kFrameSeconds * rate));
  const auto window = static_cast<size_t>(std::lround(kWindowSeconds * rate));
  const auto minLag = static_cast<size_t>(std::floor(rate / kHighestHz));
  const auto maxLag = static_cast<size_t>(std::ceil(rate / kLowestHz));
  std::vector<double> pitches;
  if (x.size() < window + maxLag + 1 || minLag < 2) return pitches;
  const size_t frames = (x.size() - window - maxLag - 1) / hop + 1;
  pitches.assign(frames, NAN);

  // Frames much quieter than the loudest are breaths and pauses.
  std::vector<double> power(frames);
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0.0;
    for (size_t j = 0; j < window; ++j) sum += static_cast<double>(x[f * hop + j]) * x[f * hop + j];
    power[f] = sum / static_cast<double>(window);
  }
  const double loudest = *std::max_element(power.begin(), power.end());
  if (!(loudest > 1e-12)) return pitches;

  std::vector<double> d(maxLag + 2);
  for (size_t f = 0; f < frames; ++f) {
    if (power[f] < loudest * 1e-3) continue;
    const float* frame = x.data() + f * hop;
    double running = 0.0;
    d[0] = 1.0;
    for (size_t lag = 1; lag <= maxLag + 1; ++lag) {
      double sum = 0.0;
      for (size_t j = 0; j < window; ++j) {
        const double diff = static_cast<double>(frame[j]) - frame[j + lag];
        sum += diff * diff;
      }
      running += sum;
      d[lag] = running > 0.0 ? sum * static_cast<double>(lag) / running : 1.0;
    }
    size_t best = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      if (d[lag] < kPeriodicDip) {
        while (lag < maxLag && d[lag + 1] < d[lag]) ++lag;
        best = lag;
        break;
      }
    }
    if (best == 0) continue;
    const double a = d[best - 1], b = d[best], c = d[best + 1];
    const double curve = a - 2.0 * b + c;
    const double shift = curve > 0.0 ? std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) : 0.0;
    const double hz = rate / (static_cast<double>(best) + shift);
    pitches[f] = 6900.0 + 1200.0 * std::log2(hz / 440.0);
  }
  return pitches;
}

// The frames whose pitch holds, each as the mean pitch around it: every frame of the
// kSteadyFrames around it has a pitch, within kSteadyRangeCents of each other. The window spans
// a cycle of a singer's vibrato, so a vibrato counts at its centre while glides and grace notes
// drop out.
std::vector<double> steadyPitches(const std::vector<double>& pitches) {
  std::vector<double> steady;
  const size_t span = static_cast<size_t>(kSteadyFrames);
  for (size_t start = 0; start + span <= pitches.size(); ++start) {
    double low = INFINITY, high = -INFINITY, sum = 0.0;
    for (size_t i = start; i < start + span; ++i) {
      const double p = pitches[i];
      if (std::isnan(p)) {
        high = INFINITY;
        break;
      }
      low = std::min(low, p);
      high = std::max(high, p);
      sum += p;
    }
    if (high - low <= kSteadyRangeCents) steady.push_back(sum / static_cast<double>(span));
  }
  return steady;
}

size_t bin(double cents) {
  const double folded = std::fmod(std::fmod(cents, 1200.0) + 1200.0, 1200.0);
  return static_cast<size_t>(std::min(folded, 1199.999)) % kBins;
}

}  // namespace

std::optional<Tonic> findSa(std::span<const float> samples, double rate) {
  if (!(rate >= 4000.0) || !std::isfinite(rate)) return std::nullopt;
  const auto listened = std::min(samples.size(), static_cast<size_t>(kListenSeconds * rate));
  double trackRate = rate;
  const std::vector<float> x = decimated(samples.first(listened), rate, trackRate);
  const std::vector<double> steady = steadyPitches(pitchTrack(x, trackRate));
  if (static_cast<double>(steady.size()) * kFrameSeconds < kLeastSteadySeconds) return std::nullopt;

  // The steady pitches folded into one octave, one bin a cent, and smoothed around the circle.
  std::vector<double> raw(kBins, 0.0);
  for (const double p : steady) raw[bin(p)] += 1.0;
  std::vector<double> smooth(kBins, 0.0);
  const int reach = static_cast<int>(3.0 * kSmoothingCents);
  for (int b = 0; b < kBins; ++b) {
    if (raw[static_cast<size_t>(b)] == 0.0) continue;
    for (int k = -reach; k <= reach; ++k) {
      const double w = std::exp(-0.5 * (k * k) / (kSmoothingCents * kSmoothingCents));
      smooth[static_cast<size_t>((b + k + kBins) % kBins)] += w * raw[static_cast<size_t>(b)];
    }
  }
  auto around = [&](double cents, int width) {
    double best = 0.0;
    for (int k = -width; k <= width; ++k) best = std::max(best, smooth[bin(cents + k)]);
    return best;
  };

  // Each peak scored with the support of its fifth; the best is Sa.
  double bestScore = -1.0;
  int bestBin = 0;
  for (int b = 0; b < kBins; ++b) {
    const double here = smooth[static_cast<size_t>(b)];
    if (here <= 0.0 || here < smooth[static_cast<size_t>((b + 1) % kBins)] ||
        here < smooth[static_cast<size_t>((b + kBins - 1) % kBins)])
      continue;
    const double score = here + kFifthWeight * around(b + kFifthCents, 12);
    if (score > bestScore) {
      bestScore = score;
      bestBin = b;
    }
  }
  double total = 0.0;
  for (const double s : smooth) total += s;
  const double even = total / kBins;
  if (!(smooth[static_cast<size_t>(bestBin)] >= kLeastProminence * even)) return std::nullopt;

  // Sa itself: the mean of the steady pitches near the peak (a vibrato's centre).
  double sum = 0.0, weight = 0.0;
  for (int k = -25; k <= 25; ++k) {
    const double w = raw[bin(bestBin + k)];
    sum += w * k;
    weight += w;
  }
  const double cents = bestBin + (weight > 0.0 ? sum / weight : 0.0);
  // Its octave: the one most of the steady pitches near Sa sing it in.
  std::vector<int> octaves;
  for (const double p : steady) {
    const double off = std::remainder(p - cents, 1200.0);
    if (std::fabs(off) <= 30.0)
      octaves.push_back(static_cast<int>(std::lround((p - off - cents) / 1200.0)));
  }
  const auto middle = octaves.begin() + static_cast<std::ptrdiff_t>(octaves.size() / 2);
  std::nth_element(octaves.begin(), middle, octaves.end());
  const int octave = octaves.empty() ? 4 : octaves[octaves.size() / 2];
  // Into C2 ... B3: MIDI 35.5 ... 59.5.
  double note = (cents + 1200.0 * octave) / 100.0;
  while (note < 35.5) note += 12.0;
  while (note >= 59.5) note -= 12.0;
  double held = 0.0;
  for (int k = -30; k <= 30; ++k)
    held += raw[bin(bestBin + k)] + raw[bin(bestBin + kFifthCents + k)];
  return Tonic{note, held / static_cast<double>(steady.size())};
}

}  // namespace sa_finder
