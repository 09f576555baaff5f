// SPDX-License-Identifier: ISC
#include "plugin/MiravelEffectAU.h"

#include "platform/audiounit/au/ComponentEntryPoint.h"

MiravelEffectAU::MiravelEffectAU(ComponentInstance inInstance)
    : DroneEffect(inInstance, bundle_components::kMiravelEffectViewSubType) {}

// Whatever the open or a dispatched call throws becomes its status.
OSStatus MiravelEffectAUEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<MiravelEffectAU>::Dispatch(params, storage);
}
