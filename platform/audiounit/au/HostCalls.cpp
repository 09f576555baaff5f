// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/HostCalls.h"

#include <memory>
#include <new>

#include "platform/audiounit/au/ComponentBase.h"

namespace {

// Carries host calls to a component through its single entry point. Each wrapper fills a parameter
// record with a selector and the arguments that go with it, and this helper passes the record on
// with the instance's storage, turning an escaped exception into a status. Opening makes the
// instance record and lets the entry point store its object there; closing sends the close
// selector for that object and then frees the record. A unit must therefore be opened first, and
// its handle must not be used after a close.
OSStatus call(ComponentInstance instance, ComponentParameters& params) {
  if (!instance || !instance->entry) return badComponentInstance;
  try {
    return instance->entry(&params, instance->storage);
  } catch (...) {  // an entry point that lets an exception escape
    return ComponentBase::StatusOfCurrentException();
  }
}

// The other fields keep their defaults, so pointers that a wrapper does not set reach the entry
// point as null.
ComponentParameters selector(int16_t what) {
  ComponentParameters params;
  params.what = what;
  return params;
}

// For calls aimed at a scope and element; rendering names a bus instead and starts from selector
// directly.
ComponentParameters addressed(int16_t what, AudioUnitScope scope, AudioUnitElement element) {
  ComponentParameters params = selector(what);
  params.scope = scope;
  params.element = element;
  return params;
}

}  // namespace

OSStatus OpenAComponent(ComponentEntryFunction entry, const ComponentDescription& description,
                        ComponentInstance* outInstance) {
  if (!outInstance) return kAudio_ParamError;
  *outInstance = nullptr;
  // The caller's handle is already cleared here, so it reads null after any failure from this
  // point on.
  if (!entry) return badComponentInstance;
  // The unique_ptr owns the record until the open has succeeded, so the early returns free it.
  // With nothrow, running out of memory gives a null pointer to test instead of an exception.
  std::unique_ptr<ComponentInstanceRecord> record(new (std::nothrow) ComponentInstanceRecord);
  if (!record) return memFullErr;
  record->entry = entry;
  record->description = description;
  ComponentParameters params = selector(kComponentOpenSelect);
  params.instance = record.get();
  OSStatus status = noErr;
  try {
    // The entry point reaches the record through params.instance and sets its storage there; the
    // second argument is null because no object exists yet.
    status = entry(&params, nullptr);
  } catch (...) {
    status = ComponentBase::StatusOfCurrentException();
  }
  // Success needs both a good status and a stored object: noErr with null storage becomes
  // badComponentInstance.
  if (status != noErr || !record->storage) {
    // CloseComponent takes over the record, so it is released here to avoid a second delete. The
    // status of that close is dropped, and the caller gets the one from the open.
    if (record->storage) CloseComponent(record.release());  // stored, then failed
    return status != noErr ? status : badComponentInstance;
  }
  *outInstance = record.release();
  return noErr;
}

OSStatus CloseComponent(ComponentInstance instance) {
  if (!instance) return badComponentInstance;
  // Ownership is taken before the call, so the record is freed on return whatever status the entry
  // point gives, and the handle is dead even after a failed close.
  const std::unique_ptr<ComponentInstanceRecord> record(instance);
  ComponentParameters params = selector(kComponentCloseSelect);
  // Without a stored object the entry point is not called and the close succeeds. Otherwise the
  // call finishes before the record is destroyed, which matters because it reads the entry and
  // storage from it.
  return record->storage ? call(instance, params) : noErr;
}

OSStatus GetComponentVersion(ComponentInstance instance) {
  ComponentParameters params = selector(kComponentVersionSelect);
  // The version comes back as the status itself, so an error code such as badComponentInstance
  // shares the return value with it.
  return call(instance, params);
}

OSStatus AudioUnitInitialize(ComponentInstance unit) {
  ComponentParameters params = selector(kAudioUnitInitializeSelect);
  return call(unit, params);
}

OSStatus AudioUnitUninitialize(ComponentInstance unit) {
  ComponentParameters params = selector(kAudioUnitUninitializeSelect);
  return call(unit, params);
}

OSStatus AudioUnitGetPropertyInfo(ComponentInstance unit, AudioUnitPropertyID inID,
                                  AudioUnitScope inScope, AudioUnitElement inElement,
                                  uint32_t* outDataSize, bool* outWritable) {
  ComponentParameters params = addressed(kAudioUnitGetPropertyInfoSelect, inScope, inElement);
  params.propertyID = inID;
  // Null output pointers are passed on as they are, and the unit has to handle them.
  params.outDataSize = outDataSize;
  params.outWritable = outWritable;
  return call(unit, params);
}

OSStatus AudioUnitGetProperty(ComponentInstance unit, AudioUnitPropertyID inID,
                              AudioUnitScope inScope, AudioUnitElement inElement, void* outData,
                              uint32_t* ioDataSize) {
  ComponentParameters params = addressed(kAudioUnitGetPropertySelect, inScope, inElement);
  params.propertyID = inID;
  params.outData = outData;
  params.ioDataSize = ioDataSize;
  return call(unit, params);
}

OSStatus AudioUnitSetProperty(ComponentInstance unit, AudioUnitPropertyID inID,
                              AudioUnitScope inScope, AudioUnitElement inElement,
                              const void* inData, uint32_t inDataSize) {
  ComponentParameters params = addressed(kAudioUnitSetPropertySelect, inScope, inElement);
  params.propertyID = inID;
  params.inData = inData;
  params.inDataSize = inDataSize;
  return call(unit, params);
}

OSStatus AudioUnitGetParameter(ComponentInstance unit, AudioUnitParameterID inID,
                               AudioUnitScope inScope, AudioUnitElement inElement,
                               AudioUnitParameterValue* outValue) {
  ComponentParameters params = addressed(kAudioUnitGetParameterSelect, inScope, inElement);
  params.parameterID = inID;
  params.outValue = outValue;
  return call(unit, params);
}

OSStatus AudioUnitSetParameter(ComponentInstance unit, AudioUnitParameterID inID,
                               AudioUnitScope inScope, AudioUnitElement inElement,
                               AudioUnitParameterValue inValue, uint32_t inBufferOffsetInFrames) {
  ComponentParameters params = addressed(kAudioUnitSetParameterSelect, inScope, inElement);
  params.parameterID = inID;
  params.value = inValue;
  // The offset is forwarded as given, with no check here against the length of a render call.
  params.bufferOffsetInFrames = inBufferOffsetInFrames;
  return call(unit, params);
}

OSStatus AudioUnitRender(ComponentInstance unit, AudioUnitRenderActionFlags* ioActionFlags,
                         const AudioTimeStamp* inTimeStamp, uint32_t inOutputBusNumber,
                         uint32_t inNumberFrames, AudioBufferList* ioData) {
  ComponentParameters params = selector(kAudioUnitRenderSelect);
  params.ioActionFlags = ioActionFlags;
  params.timeStamp = inTimeStamp;
  params.busNumber = inOutputBusNumber;
  params.numberFrames = inNumberFrames;
  // Flags and buffers travel by pointer, so what the unit writes to them lands directly in the
  // caller's own data.
  params.ioData = ioData;
  return call(unit, params);
}

OSStatus AudioUnitReset(ComponentInstance unit, AudioUnitScope inScope,
                        AudioUnitElement inElement) {
  ComponentParameters params = addressed(kAudioUnitResetSelect, inScope, inElement);
  return call(unit, params);
}
