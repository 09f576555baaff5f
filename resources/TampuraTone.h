// SPDX-License-Identifier: ISC
#pragma once

#include <optional>

#include "resources/ModalString.h"
#include "resources/PluckPulse.h"
#include "resources/StereoSample.h"

// One pluck of a tampura string: the modal string with its bridge and thread, plucked, run at
// twice the output rate and decimated. The bridge's force radiates through the body to two
// microphones (left and right), the nut's through the neck quietly into both. The result is
// not yet normalised.
class TampuraTone {
public:
  struct Settings {
    ModalString::Material material;
    std::optional<ModalString::Bridge> bridge = ModalString::Bridge{};
    std::optional<ModalString::Thread> thread = ModalString::Thread{};
    RaisedCosineWindow pluckWindow{0.38, 0.008};
    PluckPulse pluck;
    double outputRate = 44100.0;
    double seconds = 18.0;  // from the release of the pluck
    double leadIn = 0.010;  // s kept before the release, faded in
    double fadeOut = 1.5;   // s at the end, faded to zero
    double neckLevelDb = -17.0;  // the nut's force through the neck, against the body
    // The string's other polarisation, swinging along the bridge's surface: it never strikes
    // the bridge, sounds a fraction of a cent away (so the two beat slowly, a shimmer that
    // lives on after the buzz), takes a share of the pluck and drives the body less. The
    // thread holds it as it holds the first.
    struct Polarisation {
      double tension = 0.0;      // N; withPolarisation sets it
      double pluckShare = 0.7;   // of the pluck's force
      double bodyShare = 0.35;   // of its support forces reaching the body
    };
    std::optional<Polarisation> polarisation;
  };

  // The sound, starting leadIn before the string is let go.
  static StereoSample render(const Settings& settings);

  // The settings with the tension that puts the plucked string's fundamental (bridge and thread
  // included, which raise it) at targetHz, as measuredFundamental hears it; corrected twice.
  static Settings tunedTo(Settings settings, double targetHz);

  // The settings with the second polarisation, tuned `cents` from targetHz (the first
  // polarisation is tuned to targetHz by tunedTo; the second has no bridge to raise its pitch).
  static Settings withPolarisation(Settings settings, double targetHz, double cents);

  // The fundamental of the nut-side force from 0.5 to 4.5 s after the release, where the sound
  // is loud (the pitch sinks by a cent or two as the buzz dies away): Hz.
  static double measuredFundamental(const Settings& settings, double nominalHz);

private:
  struct Forces {
    std::vector<double> bridge, nut;  // at the output rate
  };
  static Forces simulate(const Settings& settings, double seconds);
};
