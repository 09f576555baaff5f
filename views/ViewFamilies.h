// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "plugin/KelvaroAbstractAU.h"
#include "plugin/MiravelAbstractAU.h"
#include "listeners/NoteLengthListenerList.h"
#include "views/NoteLengthParameters.h"
#include "params/ShrutiParameterTable.h"
#include "params/TampuraParameterTable.h"

// What a view of each engine family takes from it: the plug-in part and its registry, whether it
// has the tampura's pluck timing, the parameter table that gives the host parameter of each
// editor change, and the editor's background picture.

struct KelvaroViewFamily {
  using Plugin = KelvaroAbstractAU;
  using Registry = KelvaroInstanceRegistry;
  template <class View>
  using NoteLengthSide = NoteLengthParameters<View>;
  using NoteLengthList = NoteLengthListenerList;
  static constexpr bool kMiravel = false;
  static const ParameterTable& parameters() { return tampuraParameterTable(); }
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
  static const ParameterTable& parameters() { return shrutiParameterTable(); }
  static constexpr int32_t kBackgroundId = 10200;
};
