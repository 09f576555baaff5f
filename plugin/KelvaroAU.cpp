// SPDX-License-Identifier: ISC
#include "plugin/KelvaroAU.h"

#include "platform/audiounit/au/ComponentEntryPoint.h"

KelvaroAU::KelvaroAU(ComponentInstance inInstance)
    : DroneInstrument(inInstance, bundle_components::kKelvaroViewSubType) {}

// Whatever the open or a dispatched call throws becomes its status.
OSStatus KelvaroAUEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<KelvaroAU>::Dispatch(params, storage);
}
