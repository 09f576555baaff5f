// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/DroneEffect.h"
#include "plugin/KelvaroAbstractAU.h"
#include "platform/audiounit/au/ComponentParameters.h"

// The tampura effect: the drone of five plucked strings added to the audio passing through.
class KelvaroEffectAU final : public DroneEffect<KelvaroAbstractAU> {
public:
  explicit KelvaroEffectAU(ComponentInstance inInstance);
};

// The component's entry point, exported by the bundle: called on the control thread for every
// selector but the render ones, which come on the render thread.
extern "C" __attribute__((visibility("default"))) OSStatus KelvaroEffectAUEntry(ComponentParameters* params,
                                                                   ComponentBase* storage);
