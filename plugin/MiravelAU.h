// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/DroneInstrument.h"
#include "plugin/MiravelAbstractAU.h"
#include "platform/audiounit/au/ComponentParameters.h"

// The shruti-box instrument: the drone of up to five looped reeds, by itself.
class MiravelAU final : public DroneInstrument<MiravelAbstractAU> {
public:
  explicit MiravelAU(ComponentInstance inInstance);
};

// The component's entry point, exported by the bundle: called on the control thread for every
// selector but the render ones, which come on the render thread.
extern "C" __attribute__((visibility("default"))) OSStatus MiravelAUEntry(ComponentParameters* params,
                                                                   ComponentBase* storage);
