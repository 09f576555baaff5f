// SPDX-License-Identifier: ISC
// The selector dispatcher of AUBase: a host's call, as the entry point receives it, to the
// unit's operation.

#include "platform/audiounit/au/AUBase.h"

// Routes a host call by its selector to the matching operation of the unit. The three property
// calls first run the shared info lambda, which fills size and writable; those two values then
// decide whether the host's data is accepted, so the lambda must succeed before either is used.
// Selectors without a case here go on to ComponentBase. The operations may throw a status, and the
// try block around the switch turns it into the return value.
OSStatus AUBase::ComponentEntryDispatch(ComponentParameters* params, AUBase* This) {
  if (!params) return kAudio_ParamError;
  if (!This) return badComponentInstance;
  ComponentParameters& p = *params;
  uint32_t size = 0;
  bool writable = false;
  // Where the property lives, its size and whether it may be set; every property call asks it.
  const auto info = [&] {
    return This->DispatchGetPropertyInfo(p.propertyID, p.scope, p.element, size, writable);
  };
  try {
    switch (p.what) {
      case kAudioUnitInitializeSelect:
        return This->DoInitialize();
      case kAudioUnitUninitializeSelect:
        This->DoCleanup();
        return noErr;
      case kAudioUnitGetPropertyInfoSelect: {
        if (const OSStatus status = info(); status != noErr) return status;
        if (p.outDataSize) *p.outDataSize = size;
        if (p.outWritable) *p.outWritable = writable;
        return noErr;
      }
      case kAudioUnitGetPropertySelect: {
        if (!p.ioDataSize) return kAudio_ParamError;
        OSStatus status = info();
        if (status != noErr) return status;
        // Without a destination this is a size query: the host learns how much room to provide and
        // calls again.
        if (!p.outData) {
          *p.ioDataSize = size;
          return noErr;
        }
        // DispatchGetProperty receives no size, so the room must be checked here. For an 8-byte
        // property, 4 bytes are refused while 16 pass and are reported back as 8.
        if (*p.ioDataSize < size) return kAudioUnitErr_InvalidPropertyValue;
        status = This->DispatchGetProperty(p.propertyID, p.scope, p.element, p.outData);
        if (status == noErr) *p.ioDataSize = size;
        return status;
      }
      case kAudioUnitSetPropertySelect: {
        if (const OSStatus status = info(); status != noErr) return status;
        if (!writable) return kAudioUnitErr_PropertyNotWritable;
        // Setting needs the exact size, unlike getting: for a 4-byte property, 8 bytes are
        // refused.
        if (!p.inData || p.inDataSize != size) return kAudioUnitErr_InvalidPropertyValue;
        return This->DispatchSetProperty(p.propertyID, p.scope, p.element, p.inData,
                                         p.inDataSize);
      }
      case kAudioUnitGetParameterSelect:
        if (!p.outValue) return kAudio_ParamError;
        return This->GetParameter(p.parameterID, p.scope, p.element, *p.outValue);
      case kAudioUnitSetParameterSelect:
        return This->SetParameter(p.parameterID, p.scope, p.element, p.value,
                                  p.bufferOffsetInFrames);
      case kAudioUnitResetSelect:
        return This->Reset(p.scope, p.element);
      case kAudioUnitRenderSelect: {  // render thread: nothing here allocates
        if (!p.ioData) return kAudio_ParamError;
        // Flags and time stamp are optional for the host. DoRender takes references, so locals
        // fill in, and flags set in noFlags are dropped on return.
        AudioUnitRenderActionFlags noFlags = 0;
        const AudioTimeStamp noTime;
        return This->DoRender(p.ioActionFlags ? *p.ioActionFlags : noFlags,
                              p.timeStamp ? *p.timeStamp : noTime, p.busNumber, p.numberFrames,
                              *p.ioData);
      }
      default:
        return ComponentBase::ComponentEntryDispatch(params, This);
    }
  } catch (...) {
    return StatusOfCurrentException();
  }
}
