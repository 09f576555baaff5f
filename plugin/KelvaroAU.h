// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/DroneInstrument.h"
#include "plugin/KelvaroAbstractAU.h"
#include "platform/audiounit/au/ComponentParameters.h"

// The tampura instrument: the drone of five plucked strings, by itself.
class KelvaroAU final : public DroneInstrument<KelvaroAbstractAU> {
public:
  explicit KelvaroAU(ComponentInstance inInstance);
};

// The component's entry point, exported by the bundle: called on the control thread for every
// selector but the render ones, which come on the render thread.
extern "C" __attribute__((visibility("default"))) OSStatus KelvaroAUEntry(ComponentParameters* params,
                                                                   ComponentBase* storage);
