#pragma once

#include <optional>

#include "ModalString.h"
#include "PluckPulse.h"
#include "StereoSample.h"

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
  };

  // The sound, starting leadIn before the string is let go.
  static StereoSample render(const Settings& settings);

  // The settings with the tension that puts the plucked string's fundamental (bridge and thread
  // included, which raise it) at targetHz, as measuredFundamental hears it; corrected twice.
  static Settings tunedTo(Settings settings, double targetHz);

  // The fundamental of the nut-side force from 0.5 to 4.5 s after the release, where the sound
  // is loud (the pitch sinks by a cent or two as the buzz dies away): Hz.
  static double measuredFundamental(const Settings& settings, double nominalHz);

private:
  struct Forces {
    // At the output rate; lateBridge is the bridge force as the farther microphone hears it.
    std::vector<double> bridge, lateBridge, nut;
  };
  static Forces simulate(const Settings& settings, double seconds);
};
