// SPDX-License-Identifier: ISC
#pragma once

#include <memory>

#include "platform/audiounit/au/ComponentBase.h"

// The usual body of a component's entry point, for a class derived from AUBase (or any class
// with a static ComponentEntryDispatch of the same form):
//
//   extern "C" OSStatus MyUnitEntry(ComponentParameters* params, ComponentBase* storage) {
//     return ComponentEntryPoint<MyUnit>::Dispatch(params, storage);
//   }
//
// The open call constructs Class with the instance, calls PostConstructor and stores the object
// as the instance's storage; a failure frees the half-built object and becomes the result (as
// StatusOfCurrentException says). Every other call goes to Class::ComponentEntryDispatch.
template <class Class>
struct ComponentEntryPoint {
  static OSStatus Dispatch(ComponentParameters* params, ComponentBase* storage) {
    if (!params) return paramErr;
    if (params->what != kComponentOpenSelect) {
      return Class::ComponentEntryDispatch(params, static_cast<Class*>(storage));
    }
    if (!params->instance) return badComponentInstance;
    try {
      auto object = std::make_unique<Class>(params->instance);
      object->PostConstructor();
      SetComponentInstanceStorage(params->instance, object.release());
      return noErr;
    } catch (...) {
      return ComponentBase::StatusOfCurrentException();
    }
  }
};
