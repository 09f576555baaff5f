// SPDX-License-Identifier: ISC
#include "engine/ReedBellows.h"

#include <cmath>

namespace {

// The reeds sink by this much per dB of pressure above the stroke's mean level (flat as they are
// blown harder): over a stroke's range a cent or two.
constexpr double kCentsPerDb = -0.45;
constexpr double kMeanDb = 0.0;

// The bellows is computed from + - * / alone (and floor and ldexp, which are exact), never from
// the C library's sin, cos, pow or exp2, whose last bits differ from one library to another: a
// drone renders the same bits on every platform, the web page's included.

// 0 ... 1 with zero slope and curvature at both ends.
double smooth(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return x * x * x * (10.0 + x * (-15.0 + 6.0 * x));
}

// 0 at both ends, 1 in the middle, with a rounded top.
double bump(double x) {
  const double p = 4.0 * x * (1.0 - x);
  return p * (2.0 - p);
}

// 2 to the power x: the Taylor series of e^(f ln 2) for the fraction f within +-1/2, to well
// below a double's rounding, then the exact power of two.
double powerOfTwo(double x) {
  const double n = std::floor(x + 0.5);
  const double y = (x - n) * 0.693147180559945309417;
  double sum = 1.0, term = 1.0;
  for (int k = 1; k <= 16; ++k) {
    term *= y / k;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(n));
}

constexpr double kLog2Of10 = 3.32192809488736234787;

}  // namespace

void ReedBellows::prepare(double sampleRate) {
  if (sampleRate > 0.0 && std::isfinite(sampleRate)) rate_ = sampleRate;
}

double ReedBellows::uniform(double low, double high) {
  // SplitMix64: the same sequence on every build.
  uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return low + (high - low) * (static_cast<double>(z >> 11) * 0x1.0p-53);
}

ReedBellows::Stroke ReedBellows::nextStroke(double start) {
  Stroke s;
  s.start = start;
  s.length = uniform(1.8, 6.0);
  s.topDb = uniform(-1.0, 2.0);
  s.sagDb = uniform(0.3, 1.8);
  s.dipDb = uniform(1.5, 4.5);
  s.dipSeconds = uniform(0.15, 0.35);
  return s;
}

void ReedBellows::startFilling() {
  frame_ = 0;
  stroke_ = nextStroke(0.0);
  // The first stroke starts from the filled bellows, without a reversal.
  stroke_.dipDb = 0.0;
  previousEndDb_ = stroke_.topDb;
  filling_ = true;
}

double ReedBellows::levelDb(double t) const {
  const Stroke& s = stroke_;
  const double u = (t - s.start) / s.length;
  const double base = s.topDb - s.sagDb * u;
  // Just after the reversal the pressure moves from where the last stroke ended to this one's,
  // through a short dip.
  const double x = (t - s.start) / s.dipSeconds;
  const double blend = smooth(x);
  const double dip = x > 0.0 && x < 1.0 ? s.dipDb * bump(x) : 0.0;
  return previousEndDb_ + (base - previousEndDb_) * blend - dip;
}

double ReedBellows::gainAt(double t) const {
  return smooth(t / kFillSeconds) * powerOfTwo(kLog2Of10 * levelDb(t) / 20.0);
}

BellowsBlock ReedBellows::advance(uint32_t frames) {
  if (!filling_) startFilling();
  const double t0 = static_cast<double>(frame_) / rate_;
  const double t1 = static_cast<double>(frame_ + frames) / rate_;
  // A reversal inside the block starts the next stroke; the level is continuous across it.
  while (t1 >= stroke_.start + stroke_.length) {
    const double end = stroke_.start + stroke_.length;
    previousEndDb_ = levelDb(end);
    stroke_ = nextStroke(end);
  }
  BellowsBlock b;
  b.gainStart = static_cast<float>(gainAt(t0));
  b.gainEnd = static_cast<float>(gainAt(t1));
  const double middleDb = levelDb(0.5 * (t0 + t1));
  b.pitch = powerOfTwo(kCentsPerDb * (middleDb - kMeanDb) / 1200.0);
  frame_ += frames;
  return b;
}
