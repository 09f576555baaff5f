// SPDX-License-Identifier: ISC
#include "plugin/MiravelAU.h"

#include "platform/audiounit/au/ComponentEntryPoint.h"

MiravelAU::MiravelAU(ComponentInstance inInstance)
    : DroneInstrument(inInstance, bundle_components::kMiravelViewSubType) {}

// Whatever the open or a dispatched call throws becomes its status.
OSStatus MiravelAUEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<MiravelAU>::Dispatch(params, storage);
}
