#pragma once

#include <string>
#include <vector>

#include "ReedSet.h"
#include "StereoSample.h"
#include "TampuraTone.h"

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

  static const std::vector<BuiltInSample>& all();

  // The tampura string tuned to Sa, plucked normally or softly.
  static TampuraTone::Settings tampura(bool softPluck);
  static ReedSet::Settings reeds(const BuiltInSample& sample);

  // The finished sound, normalised to kPeakDb.
  static StereoSample render(const BuiltInSample& sample);
};
