#pragma once

#include <cstdint>

#include "KelvaroAbstractAU.h"
#include "MiravelAbstractAU.h"
#include "NoteLengthListenerList.h"
#include "NoteLengthParameters.h"
#include "ViewParameters.h"

// What a view of each engine family takes from it: the plug-in part and its registry, whether it
// has the tampura's pluck timing, the first parameter of the string pitches, and the editor's
// background picture.

struct KelvaroViewFamily {
  using Plugin = KelvaroAbstractAU;
  using Registry = KelvaroInstanceRegistry;
  template <class View>
  using NoteLengthSide = NoteLengthParameters<View>;
  using NoteLengthList = NoteLengthListenerList;
  static constexpr bool kMiravel = false;
  // + 3 × string: its semitones, cents and tenths.
  static constexpr AudioUnitParameterID kFirstPitch = 20;
  static constexpr int32_t kBackgroundId = 10000;
};

struct MiravelViewFamily {
  struct NoNoteLengthList {};

  using Plugin = MiravelAbstractAU;
  using Registry = MiravelInstanceRegistry;
  template <class View>
  using NoteLengthSide = NoNoteLengths<View>;
  using NoteLengthList = NoNoteLengthList;
  static constexpr bool kMiravel = true;
  static constexpr AudioUnitParameterID kFirstPitch = 15;
  static constexpr int32_t kBackgroundId = 10200;
};
