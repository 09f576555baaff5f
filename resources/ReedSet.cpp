// SPDX-License-Identifier: ISC
#include "resources/ReedSet.h"

#include <cmath>

#include "resources/PeriodicNoise.h"
#include "resources/Random.h"

namespace {

double centsToRatio(double cents) { return std::pow(2.0, cents / 1200.0); }

double rms(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return v.empty() ? 0.0 : std::sqrt(s / static_cast<double>(v.size()));
}

// Breath: a broad band around 1-3 kHz, falling off on both sides.
double breathShape(double hz) {
  const double low = hz / 600.0, high = hz / 4500.0;
  return (low * low / (1.0 + low * low)) / (1.0 + high * high);
}

}  // namespace

std::vector<uint32_t> ReedSet::reedCycles(const Settings& s) {
  const uint32_t note = s.grid.cyclesFor(s.noteHz);
  std::vector<uint32_t> cycles;
  for (const Reed& r : s.reeds) {
    const double shift = std::round(note * (centsToRatio(r.detuneCents) - 1.0));
    cycles.push_back(static_cast<uint32_t>(static_cast<double>(note) + shift));
  }
  return cycles;
}

StereoSample ReedSet::render(const Settings& s) {
  const LoopGrid& grid = s.grid;
  const Bellows::Curve bellows = Bellows(grid, s.bellows).sampled();
  const std::vector<uint32_t> cycles = reedCycles(s);
  StereoSample out;
  out.rate = grid.rate;
  out.left.assign(grid.frames, 0.0);
  out.right.assign(grid.frames, 0.0);

  // The highest reed, at its highest pressure, sets how many harmonics fit below highestHz.
  uint32_t top = 0;
  double maxFollow = 0.0;
  for (size_t r = 0; r < s.reeds.size(); ++r) {
    top = std::max(top, cycles[r]);
    maxFollow = std::max(maxFollow, std::abs(s.reeds[r].pitchFollowCents));
  }
  const double topHz = grid.frequencyOf(top) * centsToRatio(maxFollow);
  const int harmonics = std::max(1, static_cast<int>(s.highestHz / topHz));
  // No two reeds are cut alike: their spectra differ a little, so they fill each other's gaps.
  std::vector<ReedTone> tones;
  for (const Reed& reed : s.reeds) {
    ReedTone::Voicing v = s.voicing;
    v.openAt += reed.voicingShift;
    v.pulseScale = s.pulseScale;
    tones.emplace_back(v, harmonics);
  }

  for (size_t r = 0; r < s.reeds.size(); ++r) {
    const Reed& reed = s.reeds[r];
    const double follow = centsToRatio(reed.pitchFollowCents) - 1.0;
    const std::vector<double> v =
        tones[r].render(grid, bellows, cycles[r], follow, s.levelFollow, reed.phase);
    for (uint32_t n = 0; n < grid.frames; ++n) {
      out.left[n] += reed.left * v[n];
      out.right[n] += reed.right * v[n];
    }
  }

  // Breath through the slots: louder while the first reed's slot is open and with the pressure.
  if (!s.reeds.empty()) {
    const Reed& lead = s.reeds.front();
    const double follow = centsToRatio(lead.pitchFollowCents) - 1.0;
    std::vector<double> gate(grid.frames);
    double gateMax = 0.0;
    for (uint32_t n = 0; n < grid.frames; ++n) {
      const double phase = ReedTone::phaseAt(grid, bellows, cycles[0], follow, lead.phase, n);
      gate[n] = tones.front().opening(phase, bellows.pressure[n]);
      gateMax = std::max(gateMax, gate[n]);
    }
    Random random(s.seed);
    for (std::vector<double>* channel : {&out.left, &out.right}) {
      std::vector<double> noise = periodicNoise(grid, random, breathShape);
      for (uint32_t n = 0; n < grid.frames; ++n) {
        const double g = 0.35 + 0.65 * (gateMax > 0.0 ? gate[n] / gateMax : 0.0);
        noise[n] *= g * (1.0 + 0.5 * bellows.pressure[n]);
      }
      const double noiseLevel = rms(noise);
      if (noiseLevel <= 0.0) continue;
      const double scale = std::pow(10.0, s.breathDb / 20.0) * rms(*channel) / noiseLevel;
      for (uint32_t n = 0; n < grid.frames; ++n) (*channel)[n] += scale * noise[n];
    }
  }

  s.leftBox.applyCircular(out.left, grid.rate, s.highestHz);
  s.rightBox.applyCircular(out.right, grid.rate, s.highestHz);
  return out;
}

ReedSet::Settings ReedSet::shrutiBox(double noteHz, uint64_t seed) {
  Settings s;
  s.noteHz = noteHz;
  s.seed = seed;
  s.reeds = {
      {0.0, 1.0, 0.9, 2.0, 0.00, 0.0},
      {+5.0, 0.65, 0.75, 2.4, 0.37, 0.07},
      {-5.0, 0.7, 0.6, 1.7, 0.71, -0.06},
  };
  // Blown steadily: the engine's bellows moves every reed of a drone together. A loop of 5.9 s
  // holds several beats of the reeds; the bellows keeps its repeats from being heard.
  s.bellows = {};
  s.grid.frames = 1u << 18;
  // The tongue snaps the slot shut: the air pulse ends sharply, which keeps the upper partials
  // strong (a nasal, bright tone) for the box to shape.
  s.voicing.openAt = 0.62;
  s.voicing.exponent = 0.6;
  // Breath a little under the partials everywhere up to 12 kHz, where the reeds grow faint.
  s.breathDb = -41.0;
  // The box: a formant around 1.5 kHz (the nasal colour), a smaller one higher up.
  // Below it the box's walls take a little out.
  s.leftBox =
      Enclosure({{800.0, 2.0, -4.0}, {1500.0, 3.0, 13.0}, {3300.0, 3.0, 4.0}}, 9000.0, 90.0);
  s.rightBox =
      Enclosure({{850.0, 2.0, -4.0}, {1650.0, 3.0, 12.0}, {3600.0, 3.0, 4.0}}, 8500.0, 90.0);
  return s;
}
