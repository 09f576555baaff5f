#pragma once

#include "au/ComponentParameters.h"
#include "au/AudioUnitStatus.h"

// The entry points of the four views, exported by the bundle beside the components' so that the
// catalogue is complete. The views come later: until then every call, open included, is refused
// with badComponentSelector, so a host reports the view as unavailable and keeps the unit.
#define DRONES_VIEW_ENTRY(name)                                                       \
  extern "C" __attribute__((visibility("default"))) OSStatus name(ComponentParameters* params, \
                                                                  ComponentBase* storage)
DRONES_VIEW_ENTRY(KelvaroAUViewEntry);
DRONES_VIEW_ENTRY(KelvaroEffectAUViewEntry);
DRONES_VIEW_ENTRY(MiravelAUViewEntry);
DRONES_VIEW_ENTRY(MiravelEffectAUViewEntry);
#undef DRONES_VIEW_ENTRY
