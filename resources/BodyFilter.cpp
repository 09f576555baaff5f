#include "BodyFilter.h"

#include <cmath>
#include <complex>

namespace {
struct Resonance {
  double hz, q, gainDb;
};

template <size_t N>
void addVoicing(std::vector<Biquad>& sections, double rate, double highPassHz,
                const Resonance (&peaks)[N], double lowPassHz) {
  sections.push_back(Biquad::highPass(highPassHz, 0.71, rate));
  sections.push_back(Biquad::highPass(0.7 * highPassHz, 0.6, rate));
  for (const Resonance& r : peaks) sections.push_back(Biquad::peak(r.hz, r.q, r.gainDb, rate));
  sections.push_back(Biquad::lowPass(lowPassHz, 0.6, rate));
}
}  // namespace

BodyFilter BodyFilter::bridgeSide(double sampleRate) {
  static constexpr Resonance peaks[] = {
      {300.0, 4.0, 2.0}, {1100.0, 2.5, 2.0}, {2400.0, 2.0, 8.0}, {3650.0, 2.5, 7.0},
      {5200.0, 2.5, 4.0}};
  BodyFilter f(sampleRate);
  addVoicing(f.sections_, sampleRate, 450.0, peaks, 8500.0);
  return f;
}

BodyFilter BodyFilter::nutSide(double sampleRate) {
  static constexpr Resonance peaks[] = {
      {260.0, 4.0, 2.0}, {850.0, 2.5, 2.0}, {2000.0, 2.0, 7.0}, {3100.0, 2.5, 8.0},
      {4600.0, 2.5, 4.0}};
  BodyFilter f(sampleRate);
  addVoicing(f.sections_, sampleRate, 400.0, peaks, 7500.0);
  return f;
}

void BodyFilter::process(std::vector<double>& signal) const {
  for (const Biquad& s : sections_) s.process(signal);
}

double BodyFilter::gainDb(double hz) const {
  std::complex<double> h = 1.0;
  for (const Biquad& s : sections_) h *= s.response(hz, rate_);
  return 20.0 * std::log10(std::abs(h));
}
