// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/ComponentDescription.h"
#include "platform/audiounit/au/ComponentParameters.h"

// One open component as the host keeps it: the entry point it was opened through, its catalogue
// description and its storage, the component object that the open call made. Made and freed by
// OpenAComponent and CloseComponent (HostCalls.h); components only read it and set the storage.
struct ComponentInstanceRecord {
  ComponentEntryFunction entry = nullptr;
  ComponentDescription description;
  ComponentBase* storage = nullptr;
};

// Called by an entry point's open call with the object it made.
inline void SetComponentInstanceStorage(ComponentInstance instance, ComponentBase* storage) {
  if (instance) instance->storage = storage;
}

inline ComponentBase* GetComponentInstanceStorage(ComponentInstance instance) {
  return instance ? instance->storage : nullptr;
}
