// SPDX-License-Identifier: ISC
#include "resources/BodyFilter.h"

#include <cmath>
#include <complex>

namespace {

// Builds three fixed chains of twelve biquads from tables of frequencies, Qs and gains. A factory
// picks a table, sectionsFor designs its sections for the given sample rate, and the object keeps
// them with that rate. process runs a signal through the sections in series and gainDb multiplies
// their responses, so both describe the same cascade. The rate is built into the coefficients, so
// a filter fits only signals at the rate it was made for.
struct Resonance {
  double hz, q, gainDb;
};

// The tables below fill this by position, so moving or inserting a field shifts their numbers into
// other meanings.
struct Voicing {
  double highPassHz;       // below the air resonance
  Resonance air;           // the gourd's cavity
  Resonance lowShelf;      // the plate radiates the lowest partials weakly
  // All seven need values: an omitted entry would be zeroed, and its q of 0 would make prewarp
  // divide by zero.
  Resonance plate[7];      // the top plate's modes
  Resonance highShelf;     // the slow fall of the radiation above 5 kHz
  double lowPassHz;        // the last of it, well above the sizzle
};

// Gains add in dB along the chain, so the 6 dB peak at 128 Hz rises from the floor left by the -33
// dB shelf, not from unity.
constexpr Voicing kLeftMicrophone = {70.0,
                                     {128.0, 2.5, 6.0},
                                     {700.0, 0.6, -33.0},
                                     {{265.0, 5.0, 4.0},
                                      {430.0, 5.0, 3.0},
                                      {720.0, 4.0, 3.0},
                                      {1150.0, 3.5, 4.0},
                                      {2300.0, 3.0, 5.0},
                                      {3450.0, 3.0, 4.0},
                                      {4900.0, 3.0, 3.0}},
                                     {7000.0, 0.6, 1.0},
                                     16000.0};
// The first four plate modes keep the left table's frequencies; 2300, 3450 and 4900 Hz become
// 2650, 3100 and 4400 Hz.
constexpr Voicing kRightMicrophone = {70.0,
                                      {128.0, 2.3, 4.5},
                                      {700.0, 0.6, -33.0},
                                      {{265.0, 5.5, 3.5},
                                       {430.0, 4.5, 3.5},
                                       {720.0, 4.0, 2.5},
                                       {1150.0, 3.0, 3.5},
                                       {2650.0, 3.0, 5.0},
                                       {3100.0, 3.5, 4.0},
                                       {4400.0, 3.0, 4.0}},
                                      {7500.0, 0.6, 2.0},
                                      16000.0};
// The 6000 Hz mode has 0 dB gain, so Biquad::peak gets a = 1 and equal numerator and denominator:
// it passes the signal unchanged and fills the seventh slot.
constexpr Voicing kNeck = {90.0,
                           {128.0, 2.0, 3.0},
                           {600.0, 0.6, -24.0},
                           {{300.0, 4.0, 2.0},
                            {850.0, 3.0, 3.0},
                            {1600.0, 3.0, 4.0},
                            {2600.0, 3.0, 4.0},
                            {3600.0, 3.0, 2.0},
                            {4800.0, 3.0, 1.0},
                            {6000.0, 3.0, 0.0}},
                           {4000.0, 0.6, -9.0},
                           12000.0};

// Half of rate must exceed the highest frequency in the voicing; the microphones' 16 kHz low-pass
// needs a rate above 32 kHz.
std::vector<Biquad> sectionsFor(const Voicing& v, double rate) {
  std::vector<Biquad> s = {Biquad::highPass(v.highPassHz, 0.71, rate),
                           Biquad::peak(v.air.hz, v.air.q, v.air.gainDb, rate),
                           Biquad::lowShelf(v.lowShelf.hz, v.lowShelf.q, v.lowShelf.gainDb, rate)};
  for (const Resonance& r : v.plate) s.push_back(Biquad::peak(r.hz, r.q, r.gainDb, rate));
  s.push_back(Biquad::highShelf(v.highShelf.hz, v.highShelf.q, v.highShelf.gainDb, rate));
  s.push_back(Biquad::lowPass(v.lowPassHz, 0.71, rate));
  return s;
}

}  // namespace

BodyFilter BodyFilter::leftMicrophone(double sampleRate) {
  return BodyFilter(sampleRate, sectionsFor(kLeftMicrophone, sampleRate));
}

BodyFilter BodyFilter::rightMicrophone(double sampleRate) {
  return BodyFilter(sampleRate, sectionsFor(kRightMicrophone, sampleRate));
}

BodyFilter BodyFilter::neck(double sampleRate) {
  return BodyFilter(sampleRate, sectionsFor(kNeck, sampleRate));
}

void BodyFilter::process(std::vector<double>& signal) const {
  // Each section starts from rest on every call, so a signal must be passed whole: split into
  // blocks, it would lose the ringing at each join.
  for (const Biquad& s : sections_) s.process(signal);
}

double BodyFilter::gainDb(double hz) const {
  std::complex<double> h = 1.0;
  for (const Biquad& s : sections_) h *= s.response(hz, rate_);
  // At 0 Hz the high-pass makes the product zero, and the result is minus infinity.
  return 20.0 * std::log10(std::abs(h));
}
