// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/ComponentParameters.h"
#include "platform/audiounit/au/AudioUnitStatus.h"

// The entry points of the four views, exported by the bundle beside the components'. The open
// call makes the view for its instance; the create call (kAudioUnitCarbonViewCreateSelect)
// builds the editor in the host's window; close deletes the view. Control thread.
#define DRONES_VIEW_ENTRY(name)                                                       \
  extern "C" __attribute__((visibility("default"))) OSStatus name(ComponentParameters* params, \
                                                                  ComponentBase* storage)
DRONES_VIEW_ENTRY(KelvaroAUViewEntry);
DRONES_VIEW_ENTRY(KelvaroEffectAUViewEntry);
DRONES_VIEW_ENTRY(MiravelAUViewEntry);
DRONES_VIEW_ENTRY(MiravelEffectAUViewEntry);
#undef DRONES_VIEW_ENTRY
