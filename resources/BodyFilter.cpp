#include "BodyFilter.h"

#include <cmath>
#include <complex>

namespace {

struct Resonance {
  double hz, q, gainDb;
};

struct Voicing {
  double highPassHz;
  Resonance peaks[5];
  double lowPassHz;
};

// The main body under the bridge, and the neck: a little lower and less bright.
constexpr Voicing kBridgeSide = {450.0,
                                 {{300.0, 4.0, 2.0},
                                  {1100.0, 2.5, 2.0},
                                  {2400.0, 2.0, 8.0},
                                  {3650.0, 2.5, 7.0},
                                  {5200.0, 2.5, 4.0}},
                                 8500.0};
constexpr Voicing kNutSide = {400.0,
                              {{260.0, 4.0, 2.0},
                               {850.0, 2.5, 2.0},
                               {2000.0, 2.0, 7.0},
                               {3100.0, 2.5, 8.0},
                               {4600.0, 2.5, 4.0}},
                              7500.0};

std::vector<Biquad> sectionsFor(const Voicing& v, double rate) {
  // Two high-pass sections a little apart: steep enough that the fundamentals lie some 30 dB
  // below the body's best range.
  std::vector<Biquad> s = {Biquad::highPass(v.highPassHz, 0.71, rate),
                           Biquad::highPass(0.7 * v.highPassHz, 0.6, rate)};
  for (const Resonance& r : v.peaks) s.push_back(Biquad::peak(r.hz, r.q, r.gainDb, rate));
  s.push_back(Biquad::lowPass(v.lowPassHz, 0.6, rate));
  return s;
}

}  // namespace

BodyFilter BodyFilter::bridgeSide(double sampleRate) {
  return BodyFilter(sampleRate, sectionsFor(kBridgeSide, sampleRate));
}

BodyFilter BodyFilter::nutSide(double sampleRate) {
  return BodyFilter(sampleRate, sectionsFor(kNutSide, sampleRate));
}

void BodyFilter::process(std::vector<double>& signal) const {
  for (const Biquad& s : sections_) s.process(signal);
}

double BodyFilter::gainDb(double hz) const {
  std::complex<double> h = 1.0;
  for (const Biquad& s : sections_) h *= s.response(hz, rate_);
  return 20.0 * std::log10(std::abs(h));
}
