// SPDX-License-Identifier: ISC
#include "plugin/ViewEntries.h"

#include "views/KelvaroAUView.h"
#include "views/KelvaroEffectAUView.h"
#include "views/MiravelAUView.h"
#include "views/MiravelEffectAUView.h"
#include "platform/audiounit/au/ComponentEntryPoint.h"

// Routes each exported view entry point to the dispatcher instantiated for its own view class, so
// the four differ only in that type. Parameters and storage pass through unchanged, and the
// dispatcher's status is returned as it comes. C linkage is taken from the header's declarations.
OSStatus KelvaroAUViewEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<KelvaroAUView>::Dispatch(params, storage);
}
OSStatus KelvaroEffectAUViewEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<KelvaroEffectAUView>::Dispatch(params, storage);
}
OSStatus MiravelAUViewEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<MiravelAUView>::Dispatch(params, storage);
}
OSStatus MiravelEffectAUViewEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<MiravelEffectAUView>::Dispatch(params, storage);
}
