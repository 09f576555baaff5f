// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <vector>

#include "resources/ReedSet.h"
#include "resources/StereoSample.h"
#include "resources/TampuraTone.h"

// The samples that ship in the bundle, by the names the factory programs use, and how each one
// is made: two plucks of the tampura string at Sa and three shruti-box notes.
struct BuiltInSample {
  enum class Kind { Tampura, Reeds };

  std::string name;
  Kind kind;
  double pitchHz;  // the note it sounds (A4 = 440 Hz)
  bool softPluck;  // tampura only
};

class BuiltInSamples {
public:
  static constexpr double kPeakDb = -1.1;  // a little under -1 dBFS, after rounding to floats
  // The reeds sustain at full strength where a pluck decays: set by their RMS, so that a shruti
  // drone plays as loud as a tampura drone of the same programs (both engines' first programs).
  static constexpr double kReedRmsDb = -18.1;

  static const std::vector<BuiltInSample>& all();

  // The tampura string tuned to Sa, plucked normally or softly.
  static TampuraTone::Settings tampura(bool softPluck);
  // The strings of the tampura sets' zones (TampuraSet::zones()), tuned once for both plucks.
  static const std::vector<TampuraTone::Settings>& tampuraZoneStrings();
  static ReedSet::Settings reeds(const BuiltInSample& sample);

  // The finished sound: a tampura set, each take normalised to kPeakDb, with its take table
  // (TampuraSet::tableText) in `takeTable`; reeds normalised to kReedRmsDb, without a table.
  static StereoSample render(const BuiltInSample& sample, std::string* takeTable = nullptr);

  // The other recordings behind a reed name: the same box's reeds at other pitches, so that a
  // voice far from the named note plays a reed of its own pitch. Written beside the named sample
  // as "<name>~<n>" (n from 1); each declares the rate at which it sounds the named note, so the
  // engine plays every zone at the voice's own ratio and finds a zone's pitch from its rate.
  struct Zone {
    int semitones;  // from the named note
    double aside;   // cents the loop's reeds are made apart from that, so no two zones' loops
                    // last the same and the voices of a drone never repeat together
  };
  static std::vector<Zone> zones(const BuiltInSample& sample);
  static std::string zoneName(const BuiltInSample& sample, size_t index);
  static StereoSample renderZone(const BuiltInSample& sample, const Zone& zone);
};
