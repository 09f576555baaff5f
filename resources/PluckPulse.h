// SPDX-License-Identifier: ISC
#pragma once

// The force of a finger or plectrum on the string: it presses the string aside ever harder and
// then lets go. The press rises as ((1 - cos(pi t / rise)) / 2)^exponent over `rise` seconds
// (a larger exponent keeps it gentle longer and steepens its end), and the release falls to zero
// as a half raised cosine over `release` seconds (0: at once, as a plectrum snaps off; 1-2 ms:
// a fingertip; several ms: the soft flesh of the finger sliding off). The slower the release,
// the fewer high partials the pluck itself excites and the more the bridge's buzz has to build
// them, so the sound blooms.
struct PluckPulse {
  double amplitude = -0.4;  // N, peak force
  double rise = 0.050;      // s
  double exponent = 30.0;
  double release = 0.002;  // s

  double force(double t) const;
  double duration() const { return rise + release; }
};
