#include "ViewEntries.h"

#include "KelvaroAUView.h"
#include "KelvaroEffectAUView.h"
#include "MiravelAUView.h"
#include "MiravelEffectAUView.h"
#include "au/ComponentEntryPoint.h"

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
