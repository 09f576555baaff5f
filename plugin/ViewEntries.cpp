#include "ViewEntries.h"

namespace {

// No view is built yet (see ViewEntries.h): no call opens one.
OSStatus refuseView(ComponentParameters* params) {
  return params == nullptr ? paramErr : badComponentSelector;
}

}  // namespace

OSStatus KelvaroAUViewEntry(ComponentParameters* params, ComponentBase*) {
  return refuseView(params);
}
OSStatus KelvaroEffectAUViewEntry(ComponentParameters* params, ComponentBase*) {
  return refuseView(params);
}
OSStatus MiravelAUViewEntry(ComponentParameters* params, ComponentBase*) {
  return refuseView(params);
}
OSStatus MiravelEffectAUViewEntry(ComponentParameters* params, ComponentBase*) {
  return refuseView(params);
}
