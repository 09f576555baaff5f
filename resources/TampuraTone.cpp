// SPDX-License-Identifier: ISC
#include "resources/TampuraTone.h"

#include <cmath>
#include <numbers>

#include "resources/BodyFilter.h"
#include "resources/Decimator.h"
#include "resources/SpectralPeak.h"

namespace {

// Renders a plucked string by simulating it at a multiple of the output rate and filtering the
// forces at its two ends. simulate() produces those forces; render() shapes them into two
// channels, cuts them around the release and fades the ends. The tuning functions run the same
// simulation, measure the pitch and correct the tension, so a change to simulate() also moves the
// tuning. The factor here must match what Decimator reduces by, as it is not passed on.
constexpr int kOversampling = 2;


// Both bounds are clamped, so a range past the end gives a shorter or empty result: from 8, count
// 5 on 10 values returns 2.
std::vector<double> slice(const std::vector<double>& v, size_t from, size_t count) {
  from = std::min(from, v.size());
  count = std::min(count, v.size() - from);
  return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + count)};
}

}  // namespace

TampuraTone::Forces TampuraTone::simulate(const Settings& s, double seconds) {
  const double rate = s.outputRate * kOversampling;
  ModalString string(s.material, s.bridge, s.thread, s.pluckWindow, rate);
  // The pluck's own duration is added so that it does not eat into the requested seconds.
  const auto steps = static_cast<size_t>(std::ceil((s.pluck.duration() + seconds) * rate));
  std::vector<double> bridge(steps), nut(steps);
  for (size_t n = 0; n < steps; ++n) {
    string.step(s.pluck.force(static_cast<double>(n) / rate));
    bridge[n] = string.bridgeForce();
    nut[n] = string.nutForce();
  }
  // The second polarisation is a separate string with its own tension and no bridge. The two do
  // not influence each other: only their end forces are summed, scaled by pluckShare going in and
  // bodyShare coming out.
  if (s.polarisation) {
    ModalString::Material m = s.material;
    m.tension = s.polarisation->tension;
    ModalString other(m, std::nullopt, s.thread, s.pluckWindow, rate);
    const double share = s.polarisation->bodyShare;
    for (size_t n = 0; n < steps; ++n) {
      other.step(s.polarisation->pluckShare * s.pluck.force(static_cast<double>(n) / rate));
      bridge[n] += share * other.bridgeForce();
      nut[n] += share * other.nutForce();
    }
  }
  const Decimator decimator;
  return {decimator.process(bridge), decimator.process(nut)};
}

StereoSample TampuraTone::render(const Settings& s) {
  Forces f = simulate(s, s.seconds);
  // Both microphones hear the same force at the same time (a delay between them would comb
  // the sum in mono); they differ in how the body's modes reach them.
  std::vector<double> right = f.bridge;
  // The filters work in place, so the right channel's copy has to be taken before this call.
  BodyFilter::leftMicrophone(s.outputRate).process(f.bridge);
  BodyFilter::rightMicrophone(s.outputRate).process(right);
  BodyFilter::neck(s.outputRate).process(f.nut);

  const double releaseAt = s.pluck.rise;  // the pluck lets go here
  // With a release at 0.05 s, a lead-in of 0.01 s and 44100 Hz, the cut starts at sample 1764. A
  // lead-in longer than the rise starts at 0.
  const auto start =
      static_cast<size_t>(std::max(0.0, std::round((releaseAt - s.leadIn) * s.outputRate)));
  const auto frames = static_cast<size_t>(std::round((s.leadIn + s.seconds) * s.outputRate));
  StereoSample out;
  out.rate = s.outputRate;
  out.left = slice(f.bridge, start, frames);
  out.right = slice(right, start, frames);
  const std::vector<double> nut = slice(f.nut, start, frames);

  // The neck, quietly in both: its force is the bridge's with every other partial turned over,
  // so louder it would hollow the odd partials out.
  double bridgeEnergy = 0.0, nutEnergy = 0.0;
  // The left channel alone sets the reference, and the same gain serves both sides, so the neck
  // stays centred. At a neckLevelDb of -20 its energy is a hundredth of the left channel's.
  for (size_t i = 0; i < out.frames(); ++i) {
    bridgeEnergy += out.left[i] * out.left[i];
    nutEnergy += nut[i] * nut[i];
  }
  if (nutEnergy > 0.0) {
    const double g = std::pow(10.0, s.neckLevelDb / 20.0) * std::sqrt(bridgeEnergy / nutEnergy);
    for (size_t i = 0; i < out.frames(); ++i) {
      out.left[i] += g * nut[i];
      out.right[i] += g * nut[i];
    }
  }

  // The lead-in starts mid-press: fade it in, and fade the tail to silence.
  constexpr double pi = std::numbers::pi;
  // A zero lead-in skips the loop, and with it the division by fadeIn.
  const auto fadeIn = static_cast<size_t>(s.leadIn * s.outputRate);
  for (size_t i = 0; i < fadeIn && i < out.frames(); ++i) {
    const double g =
        0.5 * (1.0 - std::cos(pi * static_cast<double>(i) / static_cast<double>(fadeIn)));
    out.left[i] *= g;
    out.right[i] *= g;
  }
  // Counted back from the end, so the last sample gets gain 0. Limiting it to the sample's length
  // keeps the index from wrapping below zero.
  const auto fadeOut = std::min(out.frames(), static_cast<size_t>(s.fadeOut * s.outputRate));
  for (size_t i = 0; i < fadeOut; ++i) {
    const double g =
        0.5 * (1.0 - std::cos(pi * static_cast<double>(i) / static_cast<double>(fadeOut)));
    out.left[out.frames() - 1 - i] *= g;
    out.right[out.frames() - 1 - i] *= g;
  }
  return out;
}

// Skips the first half second after the release and searches the nut force within 10% of
// nominalHz, so a string further out than that is not measured correctly.
double TampuraTone::measuredFundamental(const Settings& s, double nominalHz) {
  constexpr double kFrom = 0.5, kSeconds = 4.5;  // the loud part of the sound
  const Forces f = simulate(s, kSeconds);
  const auto from = static_cast<size_t>((s.pluck.rise + kFrom) * s.outputRate);
  const std::vector<double> part = slice(f.nut, from, f.nut.size());
  return spectralPeakHz(part, s.outputRate, 0.9 * nominalHz, 1.1 * nominalHz);
}

TampuraTone::Settings TampuraTone::tunedTo(Settings s, double targetHz) {
  // The first polarisation alone.
  const std::optional<Settings::Polarisation> polarisation = s.polarisation;
  // Removed so that a second, slightly different pitch cannot pull the measured peak; it is put
  // back with its tension unchanged.
  s.polarisation.reset();
  // An ideal string's frequency goes with the square root of its tension: 98 Hz against a target
  // of 100 raises the tension by 1.0204 squared, about 4.1%. Stiffness and the bridge bend that
  // law, so a second pass corrects the remainder. Each pass costs a whole simulation.
  for (int pass = 0; pass < 2; ++pass) {
    const double measured = measuredFundamental(s, targetHz);
    const double ratio = targetHz / measured;
    s.material.tension *= ratio * ratio;
  }
  s.polarisation = polarisation;
  return s;
}

TampuraTone::Settings TampuraTone::withPolarisation(Settings s, double targetHz, double cents) {
  Settings other = s;
  // simulate() gives the second polarisation no bridge, so its tension has to be found without
  // one.
  other.bridge.reset();
  other.polarisation.reset();
  other = tunedTo(other, targetHz * std::pow(2.0, cents / 1200.0));
  // Shares already set are kept and only the tension is replaced; the main string's own tension is
  // not tuned here.
  s.polarisation = s.polarisation.value_or(Settings::Polarisation{});
  s.polarisation->tension = other.material.tension;
  return s;
}
