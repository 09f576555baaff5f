// SPDX-License-Identifier: ISC
#include "plugin/KelvaroEffectAU.h"

#include "platform/audiounit/au/ComponentEntryPoint.h"

KelvaroEffectAU::KelvaroEffectAU(ComponentInstance inInstance)
    : DroneEffect(inInstance, bundle_components::kKelvaroEffectViewSubType) {}

// Whatever the open or a dispatched call throws becomes its status.
OSStatus KelvaroEffectAUEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<KelvaroEffectAU>::Dispatch(params, storage);
}
