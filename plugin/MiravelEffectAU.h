// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/DroneEffect.h"
#include "plugin/MiravelAbstractAU.h"
#include "platform/audiounit/au/ComponentParameters.h"

// The shruti-box effect: the drone of up to five looped reeds added to the audio passing through.
class MiravelEffectAU final : public DroneEffect<MiravelAbstractAU> {
public:
  explicit MiravelEffectAU(ComponentInstance inInstance);
};

// The component's entry point, exported by the bundle: called on the control thread for every
// selector but the render ones, which come on the render thread.
extern "C" __attribute__((visibility("default"))) OSStatus MiravelEffectAUEntry(ComponentParameters* params,
                                                                   ComponentBase* storage);
