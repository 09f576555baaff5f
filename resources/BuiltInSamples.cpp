// SPDX-License-Identifier: ISC
#include "resources/BuiltInSamples.h"

#include <cmath>

#include "resources/SampleLevels.h"
#include "resources/TampuraSet.h"

namespace {

double equalTempered(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

const double kSa = equalTempered(-21);  // C3

// The string of the built-in samples: its upper partials ring longer than the published C3
// string's (a new, bright steel string), so the buzz they carry lasts, and the thread sits a
// little further from the end, where the buzz blooms more slowly and holds longer. The bridge
// is curved: 3 mm wide in five contact points, its crest in the middle, its edges 10 um
// lower, so the contact widens while the string swings wide and draws in as it quietens. The
// fingertip slides off a little more slowly than the model's default.
TampuraTone::Settings builtInString() {
  TampuraTone::Settings s;
  s.material.s3 = 2.0e-6;
  s.thread->window = RaisedCosineWindow{0.0065, 0.0012};
  s.bridge->window = RaisedCosineWindow{0.010, 0.003};
  s.bridge->points = 5;
  s.bridge->crestAt = 0.010;
  s.bridge->fall = 10e-6;
  s.pluck.release = 0.0035;
  return s;
}

// The second polarisation this far from the first: a beat of about one per minute on the
// fundamental, and one every 2-3 s on the twentieth partial, where the buzz is.
constexpr double kPolarisationCents = 0.25;

}  // namespace

const std::vector<BuiltInSample>& BuiltInSamples::all() {
  using K = BuiltInSample::Kind;
  static const std::vector<BuiltInSample> samples = {
      {"Pancham-20040724-Sa", K::Tampura, kSa, false},
      {"Pancham-20040724-SaSoft", K::Tampura, kSa, true},
      {"Note-Acc-3-E-440", K::Reeds, equalTempered(-17), false},
      {"Note-Acc-3-F-440", K::Reeds, equalTempered(-16), false},
      {"Note-Acc-3-G-440", K::Reeds, equalTempered(-14), false},
  };
  return samples;
}

TampuraTone::Settings BuiltInSamples::tampura(bool softPluck) {
  // The string is tuned once, with the normal pluck; the soft pluck plays the same string.
  static const TampuraTone::Settings tuned = TampuraTone::withPolarisation(
      TampuraTone::tunedTo(builtInString(), kSa), kSa, kPolarisationCents);
  TampuraTone::Settings s = tuned;
  if (softPluck) {
    // A longer, gentler press with the flesh of the finger, which slides off slowly.
    s.pluck = PluckPulse{-0.25, 0.100, 5.0, 0.004};
  }
  return s;
}

ReedSet::Settings BuiltInSamples::reeds(const BuiltInSample& sample) {
  // Each note its own breath.
  const auto seed = static_cast<uint64_t>(std::lround(sample.pitchHz * 1000.0));
  return ReedSet::shrutiBox(sample.pitchHz, seed);
}

const std::vector<TampuraTone::Settings>& BuiltInSamples::tampuraZoneStrings() {
  static const std::vector<TampuraTone::Settings> strings = [] {
    std::vector<TampuraTone::Settings> s;
    for (const TampuraSet::Zone& z : TampuraSet::zones())
      s.push_back(TampuraSet::zoneString(tampura(false), kSa, z));
    return s;
  }();
  return strings;
}

std::vector<BuiltInSamples::Zone> BuiltInSamples::zones(const BuiltInSample& sample) {
  if (sample.kind != BuiltInSample::Kind::Reeds) return {};
  // Every half octave from the named note down to where a low Sa at C2 takes the lowest of the
  // three names, and one above for a Sa on B3: never more than three semitones from any voice
  // the factory programs and a Sa from C2 to B3 reach.
  return {{-30, 7.0}, {-24, -9.0}, {-18, 5.0}, {-12, 11.0}, {-6, -8.0}, {6, 6.0}};
}

std::string BuiltInSamples::zoneName(const BuiltInSample& sample, size_t index) {
  return sample.name + "~" + std::to_string(index + 1);
}

StereoSample BuiltInSamples::renderZone(const BuiltInSample& sample, const Zone& zone) {
  const double hz = sample.pitchHz * std::pow(2.0, zone.semitones / 12.0 + zone.aside / 1200.0);
  const auto seed = static_cast<uint64_t>(std::lround(hz * 1000.0));
  ReedSet::Settings settings = ReedSet::shrutiBox(hz, seed);
  settings.pulseScale = hz / sample.pitchHz;
  StereoSample s = ReedSet::render(settings);
  normaliseRms(s, kReedRmsDb, kPeakDb);
  // The rate at which this loop's in-tune reed sounds the named note.
  const double sounds = settings.grid.frequencyOf(settings.grid.cyclesFor(hz));
  s.rate = settings.grid.rate * sample.pitchHz / sounds;
  return s;
}

StereoSample BuiltInSamples::render(const BuiltInSample& sample, std::string* takeTable) {
  if (sample.kind == BuiltInSample::Kind::Reeds) {
    StereoSample s = ReedSet::render(reeds(sample));
    normaliseRms(s, kReedRmsDb, kPeakDb);
    return s;
  }
  // Each set its own draws of the takes.
  const uint64_t seed = sample.softPluck ? 2 : 1;
  std::vector<TampuraSet::Take> takes;
  StereoSample s = TampuraSet::render(tampuraZoneStrings(), tampura(sample.softPluck).pluck, seed,
                                      kPeakDb, takes);
  if (takeTable != nullptr) *takeTable = TampuraSet::tableText(takes);
  return s;
}
